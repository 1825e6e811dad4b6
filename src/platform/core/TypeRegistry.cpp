/*
 * Looks up component types by name or C++ type through maps of pointers into the deque of types,
 * and finds or resets the shared statics.
 */
#include "platform/core/TypeRegistry.h"

namespace iron {

const ComponentType* TypeRegistry::find(std::string_view name) const {
    // The map's transparent comparison lets a string_view search without building a string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const ComponentType* TypeRegistry::find(std::type_index id) const {
    auto it = byId_.find(id);
    return it == byId_.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> TypeRegistry::all() const {
    std::vector<const ComponentType*> out;
    for (const ComponentType& t : types_) out.push_back(&t);
    return out;
}

const StaticInfo* TypeRegistry::findStatic(std::string_view owner, std::string_view name) const {
    for (const StaticInfo& s : statics_) {
        // For a duplicate owner and name, the one registered first is returned.
        if (s.owner == owner && s.name == name) return &s;
    }
    return nullptr;
}

void TypeRegistry::resetStatics() const {
    for (const auto& reset : resets_) reset();
}

}  // namespace iron
