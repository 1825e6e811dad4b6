/*
 * Forwards a component's requests to its world, which handles delayed calls, routines, the log and
 * the clock. Nothing here sets world_, object_ or type_, so the component must be attached first.
 */
#include "platform/core/Component.h"

#include "platform/core/World.h"

namespace iron {

SceneObject& Component::object() const { return *object_; }

Transform& Component::transform() const { return object().transform(); }

void Component::setEnabled(bool enabled) {
    // The flag changes even when the object is gone, inactive or not loaded; only the handlers are
    // skipped. Disabling reaches the world only after onEnable ran, which keeps the two paired.
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    SceneObject* o = object_.get();
    if (o == nullptr || !o->activeInHierarchy() || !loaded_) return;
    if (enabled) world_->enableComponent(*this);
    else if (enabledCalled_) world_->disableComponent(*this);
}

bool Component::isActiveAndEnabled() const { return enabled_ && enabledCalled_; }

void Component::invoke(std::string_view method, float delay, MethodArg arg) { world_->invoke(*this, method, delay, std::move(arg)); }

void Component::cancelInvoke(std::string_view method) { world_->cancelInvoke(*this, method); }

void Component::startRoutine(TimedRoutine routine) { world_->startRoutine(*this, std::move(routine)); }

void Component::startRoutine(std::string_view method, MethodArg arg) {
    const MethodInfo* m = type_->findMethod(method);
    if (m == nullptr || !m->returnsRoutine) {
        world_->log().error(type_->name + " has no routine \"" + std::string(method) + "\"");
        return;
    }
    // The routine is not returned here, because calling such a method by name already starts it.
    world_->callMethod(*this, method, arg);
}

void Component::stopAllRoutines() { world_->stopRoutines(*this); }

void Component::log(std::string_view line) const { world_->log().info(line); }

void Component::logDebug(std::string_view line) const { world_->log().debug(line); }

const Time& Component::time() const { return world_->time(); }

}  // namespace iron
