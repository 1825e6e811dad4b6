/*
 * Turns the field and static names of a scenario line into values and registry entries.
 * parseFieldName splits a word into a name and an optional index by its text alone. readField then
 * looks the name up on a component and, when an index was given, replaces the array it read with
 * one element of it.
 */
#include "platform/script/ScriptFields.h"

#include <cctype>

namespace iron {

std::string FieldName::written() const { return index ? name + "[" + std::to_string(*index) + "]" : name; }

Checked<FieldName> parseFieldName(const Token& word) {
    FieldName field;
    std::string text = word.text;
    if (const std::size_t open = text.find('['); open != std::string::npos) {
        // At least one character must stand between the brackets: "a[3]" has size 4, which is open
        // (1) + 3, while "a[]" has size 3 and is refused.
        const bool closed = text.back() == ']' && text.size() >= open + 3;
        const std::string digits = closed ? text.substr(open + 1, text.size() - open - 2) : std::string();
        // Nine digits keep the index at 999999999 or below, so std::stoul cannot throw for a value
        // out of range.
        bool numeric = closed && digits.size() <= 9;
        for (unsigned char c : digits) numeric = numeric && std::isdigit(c) != 0;
        if (!numeric) return fail("bad field " + quoteText(text) + ": write FIELD or FIELD[i] with i a whole number from 0");
        field.index = static_cast<std::size_t>(std::stoul(digits));
        text = text.substr(0, open);
    }
    if (text.empty()) return fail("missing field name");
    field.name = text;
    return field;
}

Checked<FieldRead> readField(const Component& c, const FieldName& field) {
    FieldRead read;
    // A field that the type itself declares as "enabled" wins; the component's flag answers only
    // when there is none.
    if (field.name == "enabled" && c.type().findField("enabled") == nullptr) {
        read.value = c.enabled();
        read.type = FieldKind::Bool;
    } else {
        const FieldInfo* info = c.type().findField(field.name);
        if (info == nullptr) return fail(c.type().name + " has no field " + quoteText(field.name));
        read.value = info->get(c);
        read.type = info->type;
    }
    if (field.index) {
        const FieldArray* array = read.value.as<FieldArray>();
        if (array == nullptr || !read.type.element) return fail(c.type().name + "." + field.name + " is not an array");
        if (*field.index >= array->size())
            return fail(c.type().name + "." + field.written() + ": the index is outside the array (" + std::to_string(array->size()) +
                        " elements)");
        FieldValue element = (*array)[*field.index];  // copied out first: it lives inside `read.value`
        read.value = std::move(element);
        read.type = *read.type.element;
    }
    return read;
}

Checked<const StaticInfo*> findStatic(const TypeRegistry& types, const Token& word) {
    const std::size_t dot = word.text.find('.');
    if (dot == std::string::npos || dot == 0 || dot + 1 == word.text.size())
        return fail("bad static " + quoteText(word.text) + ": write CLASS.FIELD");
    const std::string owner = word.text.substr(0, dot), name = word.text.substr(dot + 1);
    if (const StaticInfo* s = types.findStatic(owner, name)) return s;
    // This pass only chooses the message: it tells an unknown class from a known class without
    // that static.
    bool ownerKnown = false;
    for (const StaticInfo& s : types.statics()) ownerKnown = ownerKnown || s.owner == owner;
    if (!ownerKnown) return fail("no shared statics of a class " + quoteText(owner));
    return fail(owner + " has no shared static " + quoteText(name));
}

}  // namespace iron
