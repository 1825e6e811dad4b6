#pragma once
// The values that editor fields, working state, method arguments and static variables take when
// they are reached by name (scene files, spawning, button bindings, the scenario runner).

#include <memory>
#include <string>
#include <typeindex>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Asset.h"
#include "platform/core/Handle.h"

namespace iron {

// The argument of a method reached by name: none, bool, int, float, string or object.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string, ObjectRef>;

// What a method argument must be.
enum class ArgKind { None, Bool, Int, Float, String, Object };

// A button binding: call `method` of the `component` on `target` with `arg`.
struct MethodBinding {
    ObjectRef target;
    std::string component;
    std::string method;
    MethodArg arg;
};

// A named asset, untyped.
struct AssetValue {
    std::string kind;
    std::string name;
};

struct FieldValue;
using FieldArray = std::vector<FieldValue>;

// One value of any field kind.
struct FieldValue {
    using Variant = std::variant<std::monostate, bool, int, float, std::string, glm::vec2, glm::vec3, glm::vec4,
                                 ObjectRef, ComponentHandle, AssetValue, TemplateRef, MethodBinding, FieldArray>;
    Variant value;

    FieldValue() = default;
    template <class T>
    FieldValue(T v) : value(std::move(v)) {}  // NOLINT: implicit by design

    // The value as a T, or nullptr when it holds something else.
    template <class T>
    const T* as() const& { return std::get_if<T>(&value); }
    // Reading through a temporary would leave the pointer dangling.
    template <class T>
    const T* as() const&& = delete;
};

// The kind of a field, as scene files and tools see it.
enum class FieldKind { Bool, Int, Float, String, Vec2, Vec3, Vec4, Object, Component, Asset, Template, Method, Array };

// The full type of a field: its kind and, for references and arrays, what they hold.
struct FieldType {
    FieldType() = default;
    FieldType(FieldKind k) : kind(k) {}  // NOLINT: implicit by design

    FieldKind kind = FieldKind::Int;
    std::type_index componentType = typeid(void);  // for Component
    std::string assetKind;                         // for Asset
    std::shared_ptr<const FieldType> element;      // for Array
};

// A readable name for a field type ("float", "array of Text", ...), for error messages.
std::string describeFieldType(const FieldType& type, const std::string& componentName = {});

}  // namespace iron
