#pragma once
// Services the app (or a test) gives the world: the settings store, the analytics sink, the
// link opener... Components find them by type; a missing service reads as a missing reference.

#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>

#include "platform/core/Handle.h"

namespace iron {

class Services {
public:
    // Makes `service` the one of type T, replacing any earlier one.
    template <class T>
    void provide(std::shared_ptr<T> service) {
        map_[typeid(T)] = std::static_pointer_cast<void>(std::move(service));
    }
    // The service of type T, or nullptr.
    template <class T>
    T* find() const {
        auto it = map_.find(typeid(T));
        return it == map_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    // The service of type T; throws MissingReference when none was provided.
    template <class T>
    T& get() const {
        if (T* t = find<T>()) return *t;
        throw MissingReference(std::string("no service of type ") + typeid(T).name());
    }
    template <class T>
    void remove() { map_.erase(typeid(T)); }

private:
    std::unordered_map<std::type_index, std::shared_ptr<void>> map_;
};

}  // namespace iron
