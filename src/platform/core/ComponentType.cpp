/*
 * Finds a type's fields and methods by name and fits arguments to what a method takes. Lookups
 * scan in list order and return pointers into the type's own vectors, valid only while those stay
 * unchanged.
 */
#include "platform/core/ComponentType.h"

namespace iron {

const FieldInfo* ComponentType::findField(std::string_view field) const {
    for (const FieldInfo& f : fields) {
        if (f.name == field) return &f;
    }
    return nullptr;
}

const MethodInfo* ComponentType::findMethod(std::string_view method) const {
    for (const MethodInfo& m : methods) {
        if (m.name == method) return &m;
    }
    return nullptr;
}

// With one method registered for no argument and for Float, an Int finds no exact match and gets
// the Float one; convertArg can then turn 3 into 3.0.
const MethodInfo* ComponentType::findMethod(std::string_view method, const MethodArg& arg) const {
    const ArgKind kind = argKindOf(arg);
    const MethodInfo* first = nullptr;
    const MethodInfo* anyArgument = nullptr;
    for (const MethodInfo& m : methods) {
        if (m.name != method) continue;
        if (m.arg == kind) return &m;
        if (first == nullptr) first = &m;
        if (anyArgument == nullptr && m.arg != ArgKind::None) anyArgument = &m;
    }
    return kind != ArgKind::None && anyArgument != nullptr ? anyArgument : first;
}

ArgKind argKindOf(const MethodArg& arg) {
    // The cases follow the order of alternatives in MethodArg, so changing that order means
    // changing these numbers.
    switch (arg.index()) {
        case 1: return ArgKind::Bool;
        case 2: return ArgKind::Int;
        case 3: return ArgKind::Float;
        case 4: return ArgKind::String;
        case 5: return ArgKind::Object;
        default: return ArgKind::None;
    }
}

std::optional<MethodArg> convertArg(const MethodArg& arg, ArgKind to) {
    const ArgKind from = argKindOf(arg);
    if (from == to) return arg;
    // A method without argument ignores what a binding passes, as buttons do.
    if (to == ArgKind::None) return MethodArg{};
    // Widening goes one way: a Float offered to an Int method ends in nullopt, as does a String.
    if (to == ArgKind::Float && from == ArgKind::Int) return MethodArg{static_cast<float>(std::get<int>(arg))};
    // An empty binding argument reads as the type's zero value.
    if (from == ArgKind::None) {
        switch (to) {
            case ArgKind::Bool: return MethodArg{false};
            case ArgKind::Int: return MethodArg{0};
            case ArgKind::Float: return MethodArg{0.0f};
            case ArgKind::String: return MethodArg{std::string()};
            case ArgKind::Object: return MethodArg{ObjectRef()};
            case ArgKind::None: break;
        }
    }
    return std::nullopt;
}

const char* argKindName(ArgKind kind) {
    switch (kind) {
        case ArgKind::None: return "no argument";
        case ArgKind::Bool: return "bool";
        case ArgKind::Int: return "int";
        case ArgKind::Float: return "float";
        case ArgKind::String: return "string";
        case ArgKind::Object: return "object";
    }
    // Reached only by a value outside the enum.
    return "?";
}

}  // namespace iron
