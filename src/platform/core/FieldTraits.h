/*
 * Moves data between a typed C++ field and the untyped FieldValue. Each specialisation offers the
 * same three static functions, chosen at compile time from the field's type: type() describes it,
 * get() copies it out, and set() writes it back. set() returns false when the value holds the
 * wrong kind, and then leaves the field as it was. Arrays work through the traits of their
 * element, so nesting needs no extra code.
 */
#pragma once
// How each C++ field type maps to a FieldValue: its FieldType, reading and writing. Fields of
// components, working state and static variables use these when reached by name.

#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/FieldValue.h"

namespace iron {

// Enable is a slot for std::enable_if_t, so that one partial specialisation can serve a whole
// family of types, as the one for enumerations does. Callers leave it at void.
template <class T, class Enable = void>
struct FieldTraits;  // left undefined: a field of an unsupported type fails to compile

template <>
struct FieldTraits<bool> {
    static FieldType type() { return {FieldKind::Bool}; }
    static FieldValue get(const bool& v) { return v; }
    static bool set(bool& v, const FieldValue& f) {
        if (auto p = f.as<bool>()) { v = *p; return true; }
        return false;
    }
};

template <>
struct FieldTraits<int> {
    static FieldType type() { return {FieldKind::Int}; }
    static FieldValue get(const int& v) { return v; }
    static bool set(int& v, const FieldValue& f) {
        if (auto p = f.as<int>()) { v = *p; return true; }
        return false;
    }
};

template <>
struct FieldTraits<float> {
    static FieldType type() { return {FieldKind::Float}; }
    static FieldValue get(const float& v) { return v; }
    // An int is accepted too, since a whole number may arrive as one: 3 sets the field to 3.0f.
    // The int traits do not allow the reverse, so 2.5f leaves an int field unchanged and returns
    // false.
    static bool set(float& v, const FieldValue& f) {
        if (auto p = f.as<float>()) { v = *p; return true; }
        if (auto p = f.as<int>()) { v = static_cast<float>(*p); return true; }
        return false;
    }
};

// Enumerations are stored as their integer value.
template <class E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
    static FieldType type() { return {FieldKind::Int}; }
    // The variant has no alternative for enumerations, so the value travels as an int and set()
    // casts it back. Renumbering the enumerators therefore changes what a stored number means.
    static FieldValue get(const E& v) { return static_cast<int>(v); }
    static bool set(E& v, const FieldValue& f) {
        if (auto p = f.as<int>()) { v = static_cast<E>(*p); return true; }
        return false;
    }
};

template <>
struct FieldTraits<std::string> {
    static FieldType type() { return {FieldKind::String}; }
    static FieldValue get(const std::string& v) { return v; }
    static bool set(std::string& v, const FieldValue& f) {
        if (auto p = f.as<std::string>()) { v = *p; return true; }
        return false;
    }
};

// For types that are themselves alternatives of FieldValue::Variant, so both directions are a
// plain copy. A type outside the variant would not compile here, because std::get_if needs an
// exact alternative.
#define IRON_PLAIN_FIELD(Type, Kind)                                                   \
    template <>                                                                      \
    struct FieldTraits<Type> {                                                       \
        static FieldType type() { return {FieldKind::Kind}; }                        \
        static FieldValue get(const Type& v) { return v; }                           \
        static bool set(Type& v, const FieldValue& f) {                              \
            if (auto p = f.as<Type>()) { v = *p; return true; }                      \
            return false;                                                            \
        }                                                                            \
    };
IRON_PLAIN_FIELD(glm::vec2, Vec2)
IRON_PLAIN_FIELD(glm::vec3, Vec3)
IRON_PLAIN_FIELD(glm::vec4, Vec4)
IRON_PLAIN_FIELD(ObjectRef, Object)
IRON_PLAIN_FIELD(TemplateRef, Template)
IRON_PLAIN_FIELD(MethodBinding, Method)
#undef IRON_PLAIN_FIELD

template <class T>
struct FieldTraits<Ref<T>> {
    static FieldType type() {
        FieldType t{FieldKind::Component};
        t.componentType = typeid(T);
        return t;
    }
    // The variant holds the untyped handle, so the Ref is cut down to its base. Nothing is lost,
    // as Ref adds no data of its own.
    static FieldValue get(const Ref<T>& v) { return static_cast<const ComponentHandle&>(v); }
    // The component's type is not checked here. A handle to another type is stored and returns
    // true, and Ref::get() then reads it as null through its dynamic_cast.
    static bool set(Ref<T>& v, const FieldValue& f) {
        if (auto p = f.as<ComponentHandle>()) { v = Ref<T>(*p); return true; }
        return false;
    }
};

template <class Tag>
struct FieldTraits<Asset<Tag>> {
    static FieldType type() {
        FieldType t{FieldKind::Asset};
        t.assetKind = Tag::kind;
        return t;
    }
    static FieldValue get(const Asset<Tag>& v) { return AssetValue{Tag::kind, v.name}; }
    static bool set(Asset<Tag>& v, const FieldValue& f) {
        // The field stores just a name, its kind being fixed by Tag, so a value of another kind
        // must be refused or its name would be looked up as the wrong sort of asset.
        if (auto p = f.as<AssetValue>(); p && p->kind == Tag::kind) { v.name = p->name; return true; }
        return false;
    }
};

template <class E>
struct FieldTraits<std::vector<E>> {
    static FieldType type() {
        FieldType t{FieldKind::Array};
        // The element's description is built recursively: a vector of vectors of float gives
        // Array, then Array, then Float.
        t.element = std::make_shared<FieldType>(FieldTraits<E>::type());
        return t;
    }
    static FieldValue get(const std::vector<E>& v) {
        FieldArray out;
        out.reserve(v.size());
        for (const E& e : v) out.push_back(FieldTraits<E>::get(e));
        return out;
    }
    static bool set(std::vector<E>& v, const FieldValue& f) {
        auto p = f.as<FieldArray>();
        if (!p) return false;
        // Filled aside and moved in only once every element has converted. With {1, 2.5f}, a
        // vector<int> fails at the second element and keeps its old contents, while a
        // vector<float> becomes {1.0f, 2.5f}. An empty array empties the field.
        std::vector<E> out(p->size());
        for (std::size_t i = 0; i < p->size(); ++i) {
            if (!FieldTraits<E>::set(out[i], (*p)[i])) return false;
        }
        v = std::move(out);
        return true;
    }
};

}  // namespace iron
