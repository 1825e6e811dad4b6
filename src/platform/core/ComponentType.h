#pragma once
// The description of one component type: its name, editor fields, readable working state, named
// methods and which handlers it has. Scene loading, spawning, delayed calls by name, button
// bindings, sendMessage and the scenario runner all go through it.

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/Contact.h"
#include "platform/core/FieldValue.h"

namespace iron {

class Component;
class Overlay;
class TimedRoutine;

// The handlers a component type may have; each has a list of its own in the world.
enum class Phase { Load, Enable, Start, Frame, PhysicsStep, LateFrame, Disable, Destroy, Count };

// An editor field or a piece of readable working state.
struct FieldInfo {
    std::string name;
    FieldType type;
    bool editable = true;  // false for working state, which tools may only read
    std::function<FieldValue(const Component&)> get;
    std::function<bool(Component&, const FieldValue&)> set;  // empty for working state
};

// A named method with at most one argument.
struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    bool returnsRoutine = false;  // calling it by name starts the routine on the component
    std::function<void(Component&, const MethodArg&)> invoke;
};

struct ComponentType {
    std::string name;
    std::type_index id = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    std::vector<FieldInfo> fields;  // editor fields first, then working state, in declaration order
    std::vector<MethodInfo> methods;
    std::array<void (*)(Component&), static_cast<std::size_t>(Phase::Count)> handlers{};
    void (*onTrigger)(Component&, const Contact&) = nullptr;
    void (*onCollision)(Component&, const Contact&) = nullptr;
    void (*onOverlay)(Component&, Overlay&) = nullptr;

    const FieldInfo* findField(std::string_view field) const;
    // The first method of that name.
    const MethodInfo* findMethod(std::string_view method) const;
    // A method of that name registered twice (with and without an argument): the one that takes
    // `arg`'s kind, else the first that takes any argument when `arg` is one, else the first.
    const MethodInfo* findMethod(std::string_view method, const MethodArg& arg) const;
    bool has(Phase phase) const { return handlers[static_cast<std::size_t>(phase)] != nullptr; }
};

// Converts a method argument to what a method expects; nullopt when it does not fit.
std::optional<MethodArg> convertArg(const MethodArg& arg, ArgKind to);
// The kind of an argument value.
ArgKind argKindOf(const MethodArg& arg);
// "bool", "int", ... for messages.
const char* argKindName(ArgKind kind);

}  // namespace iron
