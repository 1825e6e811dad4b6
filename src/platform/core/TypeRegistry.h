#pragma once
// The type registry: every component type describes itself once, in a static
//
//   static void describe(TypeBuilder<MyComponent>& t) {
//       t.name("MyComponent").field("speed", &MyComponent::speed).method("jump", &MyComponent::jump);
//   }
//
// and registry.add<MyComponent>() records that description along with the handlers the type has.
// The game's shared static variables are registered here too, by class and field name.

#include <deque>
#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/ComponentType.h"
#include "platform/core/FieldTraits.h"
#include "platform/core/TimedRoutine.h"

namespace iron {

namespace detail {
template <class A>
constexpr ArgKind argKindFor() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>) return ArgKind::Bool;
    else if constexpr (std::is_same_v<D, int>) return ArgKind::Int;
    else if constexpr (std::is_same_v<D, float>) return ArgKind::Float;
    else if constexpr (std::is_same_v<D, std::string>) return ArgKind::String;
    else if constexpr (std::is_same_v<D, ObjectRef>) return ArgKind::Object;
    else static_assert(sizeof(D) == 0, "a named method takes bool, int, float, std::string or ObjectRef");
}
// Starts a returned routine on its component; other results are dropped.
template <class R>
void finishCall(Component& c, R&& result) {
    if constexpr (std::is_same_v<std::remove_cvref_t<R>, TimedRoutine>) c.startRoutine(std::move(result));
}
}  // namespace detail

// Fills one ComponentType from a type's describe function.
template <class T>
class TypeBuilder {
public:
    explicit TypeBuilder(ComponentType& type) : type_(type) {}

    // The name scene files and tools use for the type.
    TypeBuilder& name(std::string n) {
        type_.name = std::move(n);
        return *this;
    }

    // An editor field: set from scene files, copied when a template is spawned.
    template <class M, class C>
    TypeBuilder& field(std::string fieldName, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(fieldName);
        f.type = FieldTraits<M>::type();
        f.get = [member](const Component& c) { return FieldTraits<M>::get(static_cast<const T&>(c).*member); };
        f.set = [member](Component& c, const FieldValue& v) { return FieldTraits<M>::set(static_cast<T&>(c).*member, v); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // Working state that tools may read but nothing sets by name.
    template <class M, class C>
    TypeBuilder& state(std::string fieldName, M C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        FieldInfo f;
        f.name = std::move(fieldName);
        f.type = FieldTraits<M>::type();
        f.editable = false;
        f.get = [member](const Component& c) { return FieldTraits<M>::get(static_cast<const T&>(c).*member); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // Working state computed by a getter.
    template <class Getter>
    TypeBuilder& computed(std::string fieldName, Getter getter) {
        using M = std::remove_cvref_t<decltype(getter(std::declval<const T&>()))>;
        FieldInfo f;
        f.name = std::move(fieldName);
        f.type = FieldTraits<M>::type();
        f.editable = false;
        f.get = [getter](const Component& c) { return FieldTraits<M>::get(getter(static_cast<const T&>(c))); };
        type_.fields.push_back(std::move(f));
        return *this;
    }

    // A named method without argument.
    template <class R, class C>
    TypeBuilder& method(std::string methodName, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T>);
        return addMethod(std::move(methodName), ArgKind::None, std::is_same_v<R, TimedRoutine>,
                         [fn](Component& c, const MethodArg&) {
                             if constexpr (std::is_void_v<R>) (static_cast<T&>(c).*fn)();
                             else detail::finishCall(c, (static_cast<T&>(c).*fn)());
                         });
    }

    // A named method with one argument (bool, int, float, string or object).
    template <class R, class C, class A>
    TypeBuilder& method(std::string methodName, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T>);
        constexpr ArgKind kind = detail::argKindFor<A>();
        return addMethod(std::move(methodName), kind, std::is_same_v<R, TimedRoutine>,
                         [fn](Component& c, const MethodArg& arg) {
                             using D = std::remove_cvref_t<A>;
                             D value = std::get<D>(*convertArg(arg, kind));
                             if constexpr (std::is_void_v<R>) (static_cast<T&>(c).*fn)(std::move(value));
                             else detail::finishCall(c, (static_cast<T&>(c).*fn)(std::move(value)));
                         });
    }

private:
    template <class F>
    TypeBuilder& addMethod(std::string methodName, ArgKind kind, bool routine, F f) {
        type_.methods.push_back(MethodInfo{std::move(methodName), kind, routine, std::move(f)});
        return *this;
    }
    ComponentType& type_;
};

// A shared static variable reached by class and field name.
struct StaticInfo {
    std::string owner;
    std::string name;
    FieldType type;
    std::function<FieldValue()> get;
    std::function<bool(const FieldValue&)> set;
};

class TypeRegistry {
public:
    // Registers T through T::describe; a second registration of the same type is ignored.
    template <class T>
    const ComponentType& add();

    // The type with this name, or nullptr.
    const ComponentType* find(std::string_view name) const;
    // The type registered for a C++ type, or nullptr.
    const ComponentType* find(std::type_index id) const;
    // The type of T; throws std::logic_error when T was never registered (a programming error).
    template <class T>
    const ComponentType& typeOf() const {
        if (const ComponentType* t = find(typeid(T))) return *t;
        throw std::logic_error(std::string("component type not registered: ") + typeid(T).name());
    }
    // Every registered type, in registration order.
    std::vector<const ComponentType*> all() const;

    // Registers a shared static variable.
    template <class V>
    void addStatic(std::string owner, std::string name, V* variable) {
        StaticInfo s{std::move(owner), std::move(name), FieldTraits<V>::type(),
                     [variable] { return FieldTraits<V>::get(*variable); },
                     [variable](const FieldValue& v) { return FieldTraits<V>::set(*variable, v); }};
        statics_.push_back(std::move(s));
    }
    // Registers a shared static variable of the component type Owner, under the name its
    // describe() gave it, so that name is written once (Owner is registered first).
    template <class Owner, class V>
    void addStatic(std::string name, V* variable) {
        addStatic(typeOf<Owner>().name, std::move(name), variable);
    }
    // The static `owner.name`, or nullptr.
    const StaticInfo* findStatic(std::string_view owner, std::string_view name) const;
    const std::vector<StaticInfo>& statics() const { return statics_; }
    // Registers a function that puts some statics back to their program-start values.
    void addStaticReset(std::function<void()> reset) { resets_.push_back(std::move(reset)); }
    // Restores every shared static to its program-start value.
    void resetStatics() const;

private:
    std::deque<ComponentType> types_;  // stable addresses: worlds and components point into it
    std::map<std::string, const ComponentType*, std::less<>> byName_;
    std::unordered_map<std::type_index, const ComponentType*> byId_;
    std::vector<StaticInfo> statics_;
    std::vector<std::function<void()>> resets_;
};

template <class T>
const ComponentType& TypeRegistry::add() {
    if (const ComponentType* existing = find(typeid(T))) return *existing;
    ComponentType& type = types_.emplace_back();
    type.id = typeid(T);
    type.create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    TypeBuilder<T> builder(type);
    T::describe(builder);
    if (type.name.empty()) throw std::logic_error("component type without a name");

    auto slot = [&](Phase p) -> auto& { return type.handlers[static_cast<std::size_t>(p)]; };
    if constexpr (requires(T& t) { t.onLoad(); }) slot(Phase::Load) = [](Component& c) { static_cast<T&>(c).onLoad(); };
    if constexpr (requires(T& t) { t.onEnable(); }) slot(Phase::Enable) = [](Component& c) { static_cast<T&>(c).onEnable(); };
    if constexpr (requires(T& t) { t.onStart(); }) slot(Phase::Start) = [](Component& c) { static_cast<T&>(c).onStart(); };
    if constexpr (requires(T& t) { t.onFrame(); }) slot(Phase::Frame) = [](Component& c) { static_cast<T&>(c).onFrame(); };
    if constexpr (requires(T& t) { t.onPhysicsStep(); })
        slot(Phase::PhysicsStep) = [](Component& c) { static_cast<T&>(c).onPhysicsStep(); };
    if constexpr (requires(T& t) { t.onLateFrame(); })
        slot(Phase::LateFrame) = [](Component& c) { static_cast<T&>(c).onLateFrame(); };
    if constexpr (requires(T& t) { t.onDisable(); }) slot(Phase::Disable) = [](Component& c) { static_cast<T&>(c).onDisable(); };
    if constexpr (requires(T& t) { t.onDestroy(); }) slot(Phase::Destroy) = [](Component& c) { static_cast<T&>(c).onDestroy(); };
    if constexpr (requires(T& t, const Contact& k) { t.onTrigger(k); })
        type.onTrigger = [](Component& c, const Contact& k) { static_cast<T&>(c).onTrigger(k); };
    if constexpr (requires(T& t, const Contact& k) { t.onCollision(k); })
        type.onCollision = [](Component& c, const Contact& k) { static_cast<T&>(c).onCollision(k); };
    if constexpr (requires(T& t, Overlay& o) { t.onOverlay(o); })
        type.onOverlay = [](Component& c, Overlay& o) { static_cast<T&>(c).onOverlay(o); };

    byName_[type.name] = &type;
    byId_[type.id] = &type;
    return type;
}

}  // namespace iron
