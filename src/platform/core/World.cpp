/*
 * Owns a scene's objects and components in slot stores, hands out handles checked by generation,
 * and drives their life from load through enable, start and per-frame handlers to destruction.
 * step() runs a frame in a fixed order of phases; handlers inside it may create things at once,
 * while destroy() and loadScene() only queue work for the end of the frame. Because handlers can
 * change lists while these are being walked, the code walks copies or a count taken beforehand and
 * looks handles up again before use. Construction holds back the load and enable handlers until a
 * group of objects is complete.
 */
#include "platform/core/World.h"

#include <algorithm>
#include <cmath>

namespace iron {

namespace {
// Tolerance for "due" comparisons: fixed frame times summed in floating point land a hair short.
constexpr double kDueEpsilon = 1e-6;

// A free slot of a store, reusing a freed one first.
template <class Slot>
std::uint32_t takeSlot(std::vector<Slot>& slots, std::vector<std::uint32_t>& freed) {
    // The slot freed last is reused first. Its generation was raised when it was freed, so old
    // handles to the same index do not match the new occupant. An index is returned because
    // growing the vector can move the slots.
    if (!freed.empty()) {
        const std::uint32_t index = freed.back();
        freed.pop_back();
        return index;
    }
    slots.emplace_back();
    return static_cast<std::uint32_t>(slots.size() - 1);
}
}  // namespace

World::World(const TypeRegistry& types, std::uint64_t seed) : types_(types), random_(seed) {}

World::~World() {
    // Routines end first, while their components still exist; the unload then runs the disable and
    // destroy handlers, and engine_ is cleared only after them.
    scheduler_.stopAll();
    unloadScene();
    engine_.clear();
}

void World::installSky(std::shared_ptr<SceneSky> sky) {
    if (!sky) return;
    // The new sky takes over the current material, so a swap in the middle of a scene keeps it.
    sky->setMaterial(sky_->material());
    sky_ = std::move(sky);
}

// --- Objects -------------------------------------------------------------------------------------

ObjectRef World::newObject(std::string name, ObjectRef parent, bool asTemplate) {
    const std::uint32_t index = takeSlot(objects_, freeObjects_);
    ObjectSlot& slot = objects_[index];
    ObjectRef ref(this, index, slot.generation);
    slot.object = std::make_unique<SceneObject>(*this, ref, std::move(name));
    ++liveObjects_;
    SceneObject& obj = *slot.object;
    SceneObject* p = parent.get();
    // Being a template passes down from the parent, and a template object is never active in the
    // hierarchy, so its components are not loaded.
    obj.template_ = asTemplate || (p != nullptr && p->template_);
    if (p != nullptr) {
        obj.transform_.parent_ = parent;
        p->transform_.children_.push_back(ref);
        obj.activeInHierarchy_ = !obj.template_ && p->activeInHierarchy_;
    } else {
        roots_.push_back(ref);
        obj.activeInHierarchy_ = !obj.template_;
    }
    indexObject(obj);
    // Remembered in creation order, parents before children, for finishConstruction to load and
    // enable.
    if (constructionDepth_ > 0) constructed_.push_back(ref);
    return ref;
}

ObjectRef World::createObject(std::string name, ObjectRef parent) { return newObject(std::move(name), parent, false); }

ObjectRef World::createTemplateObject(std::string name, ObjectRef parent) { return newObject(std::move(name), parent, true); }

SceneObject* World::get(const ObjectRef& ref) const {
    if (ref.world() != this || ref.index() >= objects_.size()) return nullptr;
    const ObjectSlot& slot = objects_[ref.index()];
    // Freeing a slot raises its generation: a handle made at generation 3 gives null once the slot
    // is at 4, even when a new object already sits there.
    return slot.generation == ref.generation() ? slot.object.get() : nullptr;
}

Component* World::get(const ComponentHandle& handle) const {
    if (handle.world() != this || handle.index() >= components_.size()) return nullptr;
    const ComponentSlot& slot = components_[handle.index()];
    return slot.generation == handle.generation() ? slot.component.get() : nullptr;
}

ComponentHandle World::newComponent(SceneObject& owner, const ComponentType& type) {
    const std::uint32_t index = takeSlot(components_, freeComponents_);
    ComponentSlot& slot = components_[index];
    slot.component = type.create();
    Component& c = *slot.component;
    c.world_ = this;
    c.index_ = index;
    c.generation_ = slot.generation;
    c.object_ = owner.ref();
    c.type_ = &type;
    ComponentHandle handle(this, index, slot.generation);
    owner.components_.push_back(handle);
    // An inactive owner leaves the loading to activateSubtree, and an open Construction leaves it
    // to finishConstruction. Otherwise the load and enable handlers run before this call returns.
    if (owner.activeInHierarchy_ && constructionDepth_ == 0) {
        loadComponent(c);
        // Read after loading, so an onLoad that switches its component off also prevents the
        // enable.
        if (c.enabled_) enableComponent(c);
    }
    return handle;
}

void World::indexObject(SceneObject& object) {
    // Templates stay out of both indexes, which is why the lookups by tag and name cannot return
    // one.
    if (object.template_) return;
    byTag_[object.tag_].push_back(object.ref());
    byName_[object.name_].push_back(object.ref());
}

void World::unindexObject(SceneObject& object) {
    if (object.template_) return;
    auto drop = [&](std::unordered_map<std::string, std::vector<ObjectRef>>& map, const std::string& key) {
        auto it = map.find(key);
        // A missing key is normal while a scene unloads: unloadScene empties both maps before it
        // frees the objects.
        if (it == map.end()) return;
        auto& v = it->second;
        v.erase(std::remove(v.begin(), v.end(), object.ref()), v.end());
        if (v.empty()) map.erase(it);
    };
    drop(byTag_, object.tag_);
    drop(byName_, object.name_);
}

ObjectRef World::findWithTag(std::string_view tag) const {
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return {};
    for (const ObjectRef& r : it->second) {
        // Inactive objects and those already waiting for destruction are passed over, although
        // they stay in the index until they are freed.
        if (const SceneObject* o = get(r); o != nullptr && o->activeInHierarchy_ && !o->destroyPending_) return r;
    }
    return {};
}

std::vector<ObjectRef> World::findAllWithTag(std::string_view tag) const {
    std::vector<ObjectRef> out;
    auto it = byTag_.find(std::string(tag));
    if (it == byTag_.end()) return out;
    for (const ObjectRef& r : it->second) {
        if (const SceneObject* o = get(r); o != nullptr && o->activeInHierarchy_ && !o->destroyPending_) out.push_back(r);
    }
    return out;
}

ObjectRef World::find(std::string_view name) const {
    auto it = byName_.find(std::string(name));
    if (it == byName_.end()) return {};
    for (const ObjectRef& r : it->second) {
        if (const SceneObject* o = get(r); o != nullptr && o->activeInHierarchy_ && !o->destroyPending_) return r;
    }
    return {};
}

ObjectRef World::findByPath(std::string_view path) const {
    if (path.empty() || path.front() != '/') return {};
    std::size_t pos = 1;
    ObjectRef current;
    bool first = true;
    // For "/a/b", pos 1 gives "a" from the roots and pos 3 gives "b" among its children; pos then
    // becomes 5, past the length of 4, and the loop ends. Unlike find(), this also matches
    // inactive objects.
    while (pos <= path.size()) {
        std::size_t next = path.find('/', pos);
        if (next == std::string_view::npos) next = path.size();
        std::string_view part = path.substr(pos, next - pos);
        ObjectRef found;
        if (first) {
            for (const ObjectRef& r : roots_) {
                if (const SceneObject* o = get(r); o != nullptr && !o->template_ && o->name_ == part) {
                    found = r;
                    break;
                }
            }
        } else {
            found = get(current)->transform_.find(part);
        }
        if (!found) return {};
        current = found;
        first = false;
        pos = next + 1;
    }
    return current;
}

std::vector<ObjectRef> World::roots() const {
    std::vector<ObjectRef> out;
    for (const ObjectRef& r : roots_) {
        if (const SceneObject* o = get(r); o != nullptr && !o->template_) out.push_back(r);
    }
    return out;
}

// --- Construction --------------------------------------------------------------------------------

World::Construction::Construction(World& world) : world_(world) { ++world_.constructionDepth_; }

World::Construction::~Construction() {
    // Constructions nest; only the end of the outermost one runs the handlers.
    if (--world_.constructionDepth_ == 0) world_.finishConstruction();
}

void World::finishConstruction() {
    // Taken out first, because a handler may spawn: that opens and closes a Construction of its
    // own, which must find only its own objects in the list.
    std::vector<ObjectRef> built = std::move(constructed_);
    constructed_.clear();
    for (const ObjectRef& r : built) {
        SceneObject* o = get(r);
        if (o == nullptr || !o->activeInHierarchy_) continue;
        // A copy is walked, since onLoad may add components to this object or remove them.
        for (const ComponentHandle& h : std::vector<ComponentHandle>(o->components_)) {
            Component* c = h.get();
            if (c == nullptr || c->loaded_) continue;
            loadComponent(*c);
        }
    }
    // Enabling waits for a second pass, so an onEnable can rely on the active objects built with
    // it having been loaded.
    for (const ObjectRef& r : built) {
        SceneObject* o = get(r);
        if (o == nullptr || !o->activeInHierarchy_) continue;
        for (const ComponentHandle& h : std::vector<ComponentHandle>(o->components_)) {
            Component* c = h.get();
            // The active flag is read again for each component, as the onEnable of an earlier one
            // may have turned the object off.
            if (c != nullptr && c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy_) enableComponent(*c);
        }
    }
}

// --- Spawning ------------------------------------------------------------------------------------

ObjectRef World::cloneTree(const SceneObject& source, ObjectRef parent, std::unordered_map<std::uint32_t, ObjectRef>& objects,
                           std::vector<std::pair<const Component*, Component*>>& components) {
    ObjectRef copy = newObject(source.name_, parent, false);
    SceneObject& dst = *get(copy);
    // newObject indexed the copy under its initial tag. It has to come out before tag_ changes, or
    // unindexObject would later search under the new tag and leave the old entry behind.
    unindexObject(dst);
    dst.tag_ = source.tag_;
    indexObject(dst);
    dst.activeSelf_ = source.activeSelf_;
    SceneObject* p = parent.get();
    // Worked out again because newObject looked only at the parent, before the source's own active
    // flag was copied.
    dst.activeInHierarchy_ = dst.activeSelf_ && (p == nullptr || p->activeInHierarchy_);
    dst.transform_.localPosition_ = source.transform_.localPosition_;
    dst.transform_.localRotation_ = source.transform_.localRotation_;
    dst.transform_.localScale_ = source.transform_.localScale_;
    objects[source.self_.index()] = copy;
    for (const ComponentHandle& h : source.components_) {
        const Component* from = h.get();
        if (from == nullptr) continue;
        // Relies on the caller's open Construction: without it an active copy would be loaded
        // here, before its enabled flag and fields are copied.
        ComponentHandle made = newComponent(dst, *from->type_);
        Component* to = made.get();
        to->enabled_ = from->enabled_;
        components.emplace_back(from, to);
    }
    for (const ObjectRef& child : source.transform_.children_) {
        if (const SceneObject* c = child.get()) cloneTree(*c, copy, objects, components);
    }
    return copy;
}

namespace {
// Redirects references that point into the copied tree to the matching copies and leaves those
// that point outside it alone. Arrays are handled element by element through recursion, and a
// method binding has both its target and an object argument redirected.
void remap(FieldValue& v, const World& world, const std::unordered_map<std::uint32_t, ObjectRef>& objects,
           const std::unordered_map<std::uint32_t, ComponentHandle>& components) {
    auto mapObject = [&](ObjectRef& r) {
        if (r.world() != &world) return;
        auto it = objects.find(r.index());
        // An equal index is not enough: a stale handle may name an earlier occupant of the slot,
        // so the handle must still resolve before it is replaced.
        if (it != objects.end() && world.get(r) != nullptr) r = it->second;
    };
    if (auto* r = std::get_if<ObjectRef>(&v.value)) {
        mapObject(*r);
    } else if (auto* h = std::get_if<ComponentHandle>(&v.value)) {
        auto it = components.find(h->index());
        if (h->world() == &world && it != components.end() && world.get(*h) != nullptr) *h = it->second;
    } else if (auto* b = std::get_if<MethodBinding>(&v.value)) {
        mapObject(b->target);
        if (auto* a = std::get_if<ObjectRef>(&b->arg)) mapObject(*a);
    } else if (auto* a = std::get_if<FieldArray>(&v.value)) {
        for (FieldValue& e : *a) remap(e, world, objects, components);
    }
}
}  // namespace

ObjectRef World::spawn(const ObjectRef& original, std::optional<glm::vec3> position, std::optional<glm::quat> rotation,
                       ObjectRef parent) {
    const SceneObject* source = get(original);
    if (source == nullptr) throw MissingReference("spawn: the object to copy does not exist");
    ObjectRef root;
    {
        // No load or enable handler runs for the copies while this scope is open. Its end triggers
        // them, by which time fields and placement are set.
        Construction building(*this);
        std::unordered_map<std::uint32_t, ObjectRef> objects;
        std::vector<std::pair<const Component*, Component*>> pairs;
        root = cloneTree(*source, parent, objects, pairs);
        std::unordered_map<std::uint32_t, ComponentHandle> componentMap;
        // The map is completed before the first field is copied, since a field may refer to a
        // component further down the tree.
        for (auto& [from, to] : pairs) componentMap[from->index_] = to->handle();
        for (auto& [from, to] : pairs) {
            for (const FieldInfo& f : from->type_->fields) {
                // Fields registered through state() or computed() have no setter, so they must be
                // skipped.
                if (!f.editable) continue;
                FieldValue v = f.get(*from);
                remap(v, *this, objects, componentMap);
                f.set(*to, v);
            }
        }
        Transform& t = get(root)->transform_;
        // With a parent, the source's local values are kept as offsets from that parent. Without
        // one, local and world are the same, so the world placement is written directly; the scale
        // stays the source's local one.
        if (!parent) {
            // A copy of a child object starts where the original stands in the world.
            t.localPosition_ = source->transform_.position();
            t.localRotation_ = source->transform_.rotation();
        }
        // Given values are world placement and replace the copied ones, also under a parent.
        if (position) t.setPosition(*position);
        if (rotation) t.setRotation(*rotation);
    }
    return root;
}

// --- Destruction ---------------------------------------------------------------------------------

void World::destroy(const ObjectRef& object, float delay) {
    SceneObject* o = get(object);
    if (o == nullptr) return;
    // The delay counts in game time: at time 10 a delay of 2.5 is due at 12.5. The object is not
    // marked as pending until then, so lookups still find it.
    if (delay > 0.0f) {
        timedDestroy_.push_back({time_.time + delay, object});
        return;
    }
    // The flag keeps an object from being queued twice.
    if (o->destroyPending_) return;
    o->destroyPending_ = true;
    pendingDestroy_.push_back(object);
}

void World::destroy(const ComponentHandle& component) {
    // Repeated requests are harmless, because the first destruction raises the slot's generation
    // and the later handles no longer resolve.
    if (get(component) != nullptr) pendingComponentDestroy_.push_back(component);
}

void World::destroyNow(const ObjectRef& object) {
    SceneObject* o = get(object);
    if (o == nullptr) return;
    // Only the top object is unlinked; its descendants are freed together with it, so their links
    // need no repair.
    if (SceneObject* p = o->transform_.parent_.get()) {
        auto& siblings = p->transform_.children_;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), object), siblings.end());
    } else {
        roots_.erase(std::remove(roots_.begin(), roots_.end(), object), roots_.end());
    }
    if (o->activeInHierarchy_) {
        // Clearing the object's own flag makes the refresh compute inactive for the whole subtree.
        // Its onDisable handlers thus run, and its routines stop, before the first onDestroy.
        o->activeSelf_ = false;
        deactivateSubtree(*o);
    }
    destroyTree(*o);
}

void World::destroyTree(SceneObject& object) {
    // Descendants go before the object's own components. Copies are walked because
    // destroyComponentNow erases from the owner's list and handlers may change the hierarchy.
    for (const ObjectRef& child : std::vector<ObjectRef>(object.transform_.children_)) {
        if (SceneObject* c = get(child)) destroyTree(*c);
    }
    for (const ComponentHandle& h : std::vector<ComponentHandle>(object.components_)) {
        if (Component* c = get(h)) destroyComponentNow(*c);
    }
    freeObject(object);
}

void World::destroyComponentNow(Component& c) {
    // The order matters: onDisable answers an earlier onEnable, then the routines stop, and
    // onDestroy comes last, for loaded components only. The handle still resolves during these
    // steps.
    if (c.enabledCalled_) disableComponent(c);
    stopRoutines(c);
    if (c.loaded_) runHandler(c, Phase::Destroy, "onDestroy");
    if (SceneObject* owner = get(c.object_)) {
        auto& list = owner->components_;
        list.erase(std::remove(list.begin(), list.end(), c.handle()), list.end());
    }
    // Fetched after the handlers, since one of them may have added a component and moved the slot
    // store.
    ComponentSlot& slot = components_[c.index_];
    ++slot.generation;
    freeComponents_.push_back(c.index_);
    listsDirty_ = true;
    // The object dies at the end of the scope, after the bookkeeping, so its destructor already
    // sees its own handle as gone. Nothing may use c after that.
    std::unique_ptr<Component> gone = std::move(slot.component);
}

void World::freeObject(SceneObject& object) {
    unindexObject(object);
    const std::uint32_t index = object.self_.index();
    ObjectSlot& slot = objects_[index];
    ++slot.generation;
    freeObjects_.push_back(index);
    --liveObjects_;
    // As with components, the destructor runs only once the slot is marked free and the handles no
    // longer resolve.
    std::unique_ptr<SceneObject> gone = std::move(slot.object);
}

void World::processDestroys() {
    if (!timedDestroy_.empty()) {
        std::vector<TimedDestroy> keep;
        for (const TimedDestroy& d : timedDestroy_) {
            // The tolerance lets an object go in the intended frame when the summed time falls
            // just short of its due time. Entries whose object is already gone are dropped.
            if (d.due <= time_.time + kDueEpsilon) destroy(d.object);
            else if (get(d.object) != nullptr) keep.push_back(d);
        }
        timedDestroy_ = std::move(keep);
    }
    // Repeats until the queue is empty, so a component that an onDestroy asks to remove goes in
    // the same frame. Each batch is moved out because handlers append to the queue.
    while (!pendingComponentDestroy_.empty()) {
        std::vector<ComponentHandle> batch = std::move(pendingComponentDestroy_);
        pendingComponentDestroy_.clear();
        for (const ComponentHandle& h : batch) {
            if (Component* c = get(h)) destroyComponentNow(*c);
        }
    }
    while (!pendingDestroy_.empty()) {
        std::vector<ObjectRef> batch = std::move(pendingDestroy_);
        pendingDestroy_.clear();
        for (const ObjectRef& r : batch) destroyNow(r);
    }
}

void World::unloadScene() {
    // The whole scene goes, so the root list and the lookup indexes go first, at once: taking each
    // object out of them one by one walks lists as long as the scene, which made unloading a
    // large scene quadratic (seconds for 100k objects). While it unloads, lookups by tag, name or
    // path find nothing of it.
    const std::vector<ObjectRef> all = std::move(roots_);
    roots_.clear();
    byTag_.clear();
    byName_.clear();
    for (const ObjectRef& r : all) destroyNow(r);
    roots_.clear();
    // Requests, input actions, delayed calls and starts still queued belong to the old scene and
    // must not reach the next one.
    pendingDestroy_.clear();
    pendingComponentDestroy_.clear();
    timedDestroy_.clear();
    inputActions_.clear();
    scheduler_.dropDelayedCalls();
    pendingStart_.clear();
    sky_->setMaterial({});
    compactLists();
}

// --- Activation ----------------------------------------------------------------------------------

void World::runHandler(Component& c, Phase phase, const char* name) {
    if (auto fn = c.type_->handlers[static_cast<std::size_t>(phase)]) dispatch(c, name, [&] { fn(c); });
}

void World::loadComponent(Component& c) {
    // Set before onLoad runs, so an activation caused by that handler does not load the component
    // again.
    c.loaded_ = true;
    const ComponentType& t = *c.type_;
    const ListEntry entry{c.index_, c.generation_};
    // A component joins its lists once, at load, and stays there while disabled; eachInList skips
    // it then. Handlers of one phase therefore run in load order.
    if (t.has(Phase::PhysicsStep)) lists_[static_cast<std::size_t>(List::PhysicsStep)].push_back(entry);
    if (t.has(Phase::Frame)) lists_[static_cast<std::size_t>(List::Frame)].push_back(entry);
    if (t.has(Phase::LateFrame)) lists_[static_cast<std::size_t>(List::LateFrame)].push_back(entry);
    if (t.onOverlay != nullptr) lists_[static_cast<std::size_t>(List::Overlay)].push_back(entry);
    runHandler(c, Phase::Load, "onLoad");
}

void World::enableComponent(Component& c) {
    c.enabledCalled_ = true;
    // Switching a component off and on before its start can queue it twice; flushStarts ignores
    // the second entry.
    if (!c.started_) pendingStart_.push_back(c.handle());
    runHandler(c, Phase::Enable, "onEnable");
}

void World::disableComponent(Component& c) {
    c.enabledCalled_ = false;
    runHandler(c, Phase::Disable, "onDisable");
}

// Updates the flags of the whole subtree before any handler runs and collects only the objects
// that changed, parents first. An object whose own flag is off stays off under a newly active
// parent.
void World::refreshHierarchyFlags(SceneObject& object, bool parentActive, std::vector<SceneObject*>& turnedOn,
                                  std::vector<SceneObject*>& turnedOff) {
    const bool now = !object.template_ && parentActive && object.activeSelf_;
    if (now != object.activeInHierarchy_) {
        object.activeInHierarchy_ = now;
        (now ? turnedOn : turnedOff).push_back(&object);
    }
    for (const ObjectRef& child : object.transform_.children_) {
        if (SceneObject* c = get(child)) refreshHierarchyFlags(*c, now, turnedOn, turnedOff);
    }
}

void World::activateSubtree(SceneObject& root) {
    std::vector<SceneObject*> on, off;
    SceneObject* p = root.transform_.parent_.get();
    refreshHierarchyFlags(root, p == nullptr || p->activeInHierarchy_, on, off);
    if (constructionDepth_ > 0) return;  // finishConstruction loads and enables
    // Handlers may destroy some of these objects, so the pointers are turned into handles and
    // looked up again one by one.
    std::vector<ObjectRef> refs;
    for (SceneObject* o : on) refs.push_back(o->ref());
    for (const ObjectRef& r : refs) {
        SceneObject* o = get(r);
        if (o == nullptr || !o->activeInHierarchy_) continue;
        for (const ComponentHandle& h : std::vector<ComponentHandle>(o->components_)) {
            Component* c = get(h);
            if (c == nullptr || !o->activeInHierarchy_) continue;
            if (!c->loaded_) loadComponent(*c);
            if (c->enabled_ && !c->enabledCalled_ && o->activeInHierarchy_) enableComponent(*c);
        }
    }
}

void World::deactivateSubtree(SceneObject& root) {
    std::vector<SceneObject*> on, off;
    SceneObject* p = root.transform_.parent_.get();
    refreshHierarchyFlags(root, p == nullptr || p->activeInHierarchy_, on, off);
    std::vector<ObjectRef> refs;
    for (SceneObject* o : off) refs.push_back(o->ref());
    for (const ObjectRef& r : refs) {
        SceneObject* o = get(r);
        if (o == nullptr) continue;
        for (const ComponentHandle& h : std::vector<ComponentHandle>(o->components_)) {
            Component* c = get(h);
            if (c == nullptr) continue;
            if (c->enabledCalled_) disableComponent(*c);
            // Also done for components that are not enabled, since those can still own routines.
            stopRoutines(*c);
        }
    }
}

// --- The frame -----------------------------------------------------------------------------------

void World::step(float realDt) {
    // 1. The clock.
    time_.unscaledDeltaTime = std::clamp(realDt, 0.0f, time_.maximumDeltaTime);
    // A negative time scale counts as 0. With the default cap, a stall of 0.5 s gives 1/3 s
    // unscaled, and at time scale 0.5 about 0.167 s of game time.
    time_.deltaTime = time_.unscaledDeltaTime * std::max(time_.timeScale, 0.0f);
    time_.time += time_.deltaTime;
    time_.unscaledTime += time_.unscaledDeltaTime;
    ++time_.frameCount;
    // Kept aside because deltaTime holds the fixed step while physics handlers run and must be put
    // back after each step.
    const float frameDelta = time_.deltaTime;

    // 2. Starts.
    flushStarts();

    // 3. Physics steps: the scaled time is consumed in fixed steps.
    if (time_.timeScale > 0.0f && frameDelta > 0.0f) {
        fixedAccumulator_ += frameDelta;
        const double step = time_.fixedDeltaTime;
        // The remainder carries over: a frame of 0.05 s with a step of 0.02 s runs two steps and
        // leaves 0.01 s. The step must be above zero for the loop to end.
        while (fixedAccumulator_ + kDueEpsilon >= step) {
            fixedAccumulator_ -= step;
            time_.inPhysicsStep = true;
            time_.deltaTime = time_.fixedDeltaTime;
            runList(List::PhysicsStep, "onPhysicsStep");
            engine_.runPhysicsStep(*this, time_.fixedDeltaTime);
            time_.inPhysicsStep = false;
            time_.deltaTime = frameDelta;
            // Components enabled during this step get their onStart before the next step.
            flushStarts();
        }
        // The tolerance can let a step run on slightly too little time, which leaves a tiny
        // negative remainder.
        if (fixedAccumulator_ < 0.0) fixedAccumulator_ = 0.0;
    }

    // 4. Input.
    input_.beginFrame();
    engine_.runInputPhase(*this);
    flushStarts();
    if (!inputActions_.empty()) {
        // Moved out first, so an action queued by another action waits for the next frame.
        std::vector<std::function<void()>> actions = std::move(inputActions_);
        inputActions_.clear();
        for (auto& a : actions) a();
    }
    flushStarts();

    // 5. Frame handlers.
    runList(List::Frame, "onFrame");
    flushStarts();

    // 6. Delayed calls, then routines.
    scheduler_.runDue();
    flushStarts();

    // 7. Late-frame handlers.
    runList(List::LateFrame, "onLateFrame");

    // 8. Destruction, then a scene change.
    processDestroys();
    // Runs after the destructions, when this frame's handlers are done, so a scene is not replaced
    // under them.
    processSceneChange();
    if (listsDirty_) compactLists();
    engine_.runFrameEnd(*this);
}

template <class F>
void World::eachInList(List list, F&& f) {
    auto& entries = lists_[static_cast<std::size_t>(list)];
    // The count is fixed at the start: components loaded by a handler during the pass join in the
    // next one. Entries are copied and reached by index because the list may grow and move.
    const std::size_t count = entries.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ListEntry e = entries[i];
        const ComponentSlot& slot = components_[e.index];
        if (slot.generation != e.generation) continue;
        Component* c = slot.component.get();
        // A component must have had its turn in flushStarts and still be enabled on an active
        // object.
        if (!c->started_ || !c->enabled_ || !c->enabledCalled_) continue;
        f(*c);
    }
}

void World::runList(List list, const char* handlerName) {
    // Meant for these three lists only; the overlay list has its own walk in drawOverlay.
    const Phase phase = list == List::PhysicsStep ? Phase::PhysicsStep : list == List::Frame ? Phase::Frame : Phase::LateFrame;
    eachInList(list, [&](Component& c) {
        auto fn = c.type_->handlers[static_cast<std::size_t>(phase)];
        dispatch(c, handlerName, [&] { fn(c); });
    });
}

void World::drawOverlay(Overlay& overlay) {
    eachInList(List::Overlay, [&](Component& c) { dispatch(c, "onOverlay", [&] { c.type_->onOverlay(c, overlay); }); });
}

void World::compactLists() {
    for (auto& list : lists_) {
        // Keeps the order of the remaining entries, and so the handler order. It shifts entries,
        // so it belongs between walks of the lists.
        list.erase(std::remove_if(list.begin(), list.end(),
                                  [&](const ListEntry& e) {
                                      return e.index >= components_.size() || components_[e.index].generation != e.generation;
                                  }),
                   list.end());
    }
    listsDirty_ = false;
}

void World::flushStarts() {
    // Goes on until no start is pending, since an onStart may create or enable further components.
    while (!pendingStart_.empty()) {
        std::vector<ComponentHandle> batch = std::move(pendingStart_);
        pendingStart_.clear();
        for (const ComponentHandle& h : batch) {
            Component* c = get(h);
            // A component switched off before its start is dropped here; enableComponent queues it
            // again when it is switched back on.
            if (c == nullptr || c->started_ || !c->enabled_ || !c->enabledCalled_) continue;
            c->started_ = true;
            runHandler(*c, Phase::Start, "onStart");
        }
    }
}

void World::sendContact(const ObjectRef& to, const Contact& contact, bool trigger) {
    SceneObject* o = get(to);
    if (o == nullptr || !o->activeInHierarchy_) return;
    for (const ComponentHandle& h : std::vector<ComponentHandle>(o->components_)) {
        Component* c = get(h);
        // Being loaded is enough: a disabled component on an active object still receives
        // contacts.
        if (c == nullptr || !c->loaded_) continue;
        auto fn = trigger ? c->type_->onTrigger : c->type_->onCollision;
        if (fn != nullptr) dispatch(*c, trigger ? "onTrigger" : "onCollision", [&] { fn(*c, contact); });
    }
}

// --- Calls by name, delayed calls, routines ------------------------------------------------------

void World::reportFailure(const Component& c, std::string_view handler, const char* kind, const char* what) {
    const SceneObject* o = get(c.object_);
    std::string line = std::string(kind) + " in " + c.type_->name + "." + std::string(handler) + " on \"" +
                       (o != nullptr ? o->name_ : std::string("?")) + "\": " + what;
    // A missing reference is logged as information, other kinds as errors. A line reads like:
    // MissingReference in Door.onFrame on "gate": followed by the message.
    if (std::string_view(kind) == "MissingReference") log_.info(line);
    else log_.error(line);
}

bool World::callMethod(Component& c, std::string_view method, const MethodArg& arg) {
    const MethodInfo* m = c.type_->findMethod(method, arg);
    if (m == nullptr) {
        log_.error(c.type_->name + " has no method \"" + std::string(method) + "\"");
        return false;
    }
    // The stored invoker dereferences its own conversion without a check, so an argument that does
    // not convert has to be turned away here.
    std::optional<MethodArg> converted = convertArg(arg, m->arg);
    if (!converted) {
        log_.error(c.type_->name + "." + m->name + " takes " + argKindName(m->arg) + ", not " + argKindName(argKindOf(arg)));
        return false;
    }
    return dispatch(c, m->name, [&] { m->invoke(c, *converted); });
}

// --- Scenes --------------------------------------------------------------------------------------

bool World::loadScene(int buildIndex) {
    if (!sceneSource_ || buildIndex < 0 || buildIndex >= sceneSource_->sceneCount()) {
        log_.error("loadScene: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    // Only notes the request; the scene loads in processSceneChange at the end of the frame, and a
    // later request in the same frame replaces this one.
    pendingScene_ = buildIndex;
    return true;
}

bool World::loadScene(std::string_view name) {
    // Without a scene source the index is -1, so that case ends in the same error as an unknown
    // name.
    const int index = sceneSource_ ? sceneSource_->sceneIndex(name) : -1;
    if (index < 0) {
        log_.error("loadScene: no scene named \"" + std::string(name) + "\" in the build order");
        return false;
    }
    pendingScene_ = index;
    return true;
}

bool World::loadSceneNow(int buildIndex) {
    if (!sceneSource_ || buildIndex < 0 || buildIndex >= sceneSource_->sceneCount()) {
        log_.error("loadScene: no scene at build index " + std::to_string(buildIndex));
        return false;
    }
    // Loads within this call instead of waiting for the end of the frame.
    return sceneSource_->loadScene(*this, buildIndex);
}

bool World::loadSceneNow(std::string_view name) {
    const int index = sceneSource_ ? sceneSource_->sceneIndex(name) : -1;
    if (index < 0) {
        log_.error("loadScene: no scene named \"" + std::string(name) + "\" in the build order");
        return false;
    }
    return sceneSource_->loadScene(*this, index);
}

std::string World::activeSceneName() const {
    return sceneSource_ && activeScene_ >= 0 ? sceneSource_->sceneName(activeScene_) : std::string();
}

void World::processSceneChange() {
    if (!pendingScene_) return;
    const int index = *pendingScene_;
    // Cleared before loading, so a scene change requested while the new scene loads is kept for
    // the next frame.
    pendingScene_.reset();
    if (sceneSource_) sceneSource_->loadScene(*this, index);
}

}  // namespace iron
