/*
 * Puts a FieldType into words for error messages, following element through nested arrays.
 */
#include "platform/core/FieldValue.h"

namespace iron {

std::string describeFieldType(const FieldType& type, const std::string& componentName) {
    switch (type.kind) {
        case FieldKind::Bool: return "bool";
        case FieldKind::Int: return "int";
        case FieldKind::Float: return "float";
        case FieldKind::String: return "string";
        case FieldKind::Vec2: return "vector of 2 numbers";
        case FieldKind::Vec3: return "vector of 3 numbers";
        case FieldKind::Vec4: return "vector of 4 numbers";
        case FieldKind::Object: return "object reference";
        // The name has to come from the caller, since componentType is just a type_index with no
        // readable name.
        case FieldKind::Component: return "reference to a " + (componentName.empty() ? std::string("component") : componentName);
        case FieldKind::Asset: return type.assetKind + " asset";
        case FieldKind::Template: return "template reference";
        case FieldKind::Method: return "method binding";
        // componentName is passed down, so an array of components with the name "Text" reads
        // "array of reference to a Text". A null element gives "array of ?".
        case FieldKind::Array: return "array of " + (type.element ? describeFieldType(*type.element, componentName) : "?");
    }
    return "?";
}

}  // namespace iron
