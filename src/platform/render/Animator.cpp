/*
 * Keeps an animation controller's parameters in maps by name, one map per kind, plus a running
 * count of trigger sets. The getters use find, so reading an unknown name gives false or zero and
 * adds no entry.
 */
#include "platform/render/Animator.h"

namespace iron {

bool Animator::getBool(const std::string& name) const {
    auto it = bools_.find(name);
    return it != bools_.end() && it->second;
}

float Animator::getFloat(const std::string& name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.0f;
}

void Animator::setTrigger(const std::string& name) {
    triggers_[name] = true;
    ++triggerCounts_[name];
}

bool Animator::getTrigger(const std::string& name) const {
    auto it = triggers_.find(name);
    return it != triggers_.end() && it->second;
}

int Animator::triggerCount(const std::string& name) const {
    auto it = triggerCounts_.find(name);
    return it != triggerCounts_.end() ? it->second : 0;
}

// resetTrigger also writes an entry, so a name that was merely reset counts as present.
bool Animator::hasParameter(const std::string& name) const {
    return bools_.count(name) != 0 || floats_.count(name) != 0 || triggers_.count(name) != 0;
}

void Animator::describe(TypeBuilder<Animator>& t) { t.name("Animator").field("controller", &Animator::controller); }

}  // namespace iron
