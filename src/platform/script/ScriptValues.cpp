/*
 * Converts between the words of a scenario line and typed field values, and compares such values.
 * Reading is driven by the type of the field or argument, not by how the word looks, and
 * references are resolved against the world through the target functions. Comparing is driven by
 * the type of the found value: numbers can be ordered, while the other comparable kinds know only
 * equal and not equal. Floats and vector parts go through one shared tolerance. Describing a value
 * serves the failure messages.
 */
#include "platform/script/ScriptValues.h"

#include <charconv>
#include <cmath>

#include "platform/core/MessageText.h"
#include "platform/script/FloatText.h"
#include "platform/script/ScriptTarget.h"

namespace iron {

namespace {

std::string wordText(const Token& word) { return word.hasQuotes ? quoteText(word.text) : shortenedForMessage(word.text); }

// Any quoted part disqualifies a word, so "3" in quotes is not a number and "true" in quotes is
// not a bool.
bool isPlain(const Token& word) { return !word.hasQuotes && !word.text.empty(); }

// The tolerance applies to each part on its own, not to the distance: (0, 0) and (0.00009,
// 0.00009) are equal although they lie about 0.00013 apart.
template <class V>
bool nearlyEqual(const V& a, const V& b) {
    for (int i = 0; i < V::length(); ++i) {
        if (std::fabs(a[i] - b[i]) > kScenarioTolerance) return false;
    }
    return true;
}

template <class V>
std::string formatVector(const V& v) {
    std::string out = "(";
    for (int i = 0; i < V::length(); ++i) out += (i ? ", " : "") + floatText(v[i]);
    return out + ")";
}

// The caller decides what equal means, and that verdict overrides the raw order. With the float
// tolerance, 1.00005 against 1 counts as equal, so > is false while >= and <= are both true.
template <class T>
Checked<bool> ordered(const T& a, CompareOp op, const T& b, bool equal) {
    switch (op) {
        case CompareOp::Equal: return equal;
        case CompareOp::NotEqual: return !equal;
        case CompareOp::Less: return !equal && a < b;
        case CompareOp::LessEqual: return equal || a < b;
        case CompareOp::Greater: return !equal && a > b;
        case CompareOp::GreaterEqual: return equal || a > b;
    }
    return false;
}

// For kinds without an order. An operator such as < gives a failure rather than false, so a
// senseless comparison is not mistaken for one that did not hold.
Checked<bool> equality(CompareOp op, bool equal, const char* kind) {
    if (op == CompareOp::Equal) return equal;
    if (op == CompareOp::NotEqual) return !equal;
    return fail(std::string(compareOpText(op)) + " does not apply to " + kind + " values (only == and !=)");
}

// A reference that tests false is replaced by an empty one, so it compares equal to a written null
// whatever it pointed to before.
ObjectRef alive(const ObjectRef& r) { return r ? r : ObjectRef{}; }
ComponentHandle alive(const ComponentHandle& h) { return h ? h : ComponentHandle{}; }

// Indexes the span without checking its length, so the caller must pass at least V::length()
// words. The first bad word ends the reading with its own message.
template <class V>
Checked<FieldValue> parseVector(std::span<const Token> words) {
    V v{0.0f};
    for (int i = 0; i < V::length(); ++i) {
        Checked<float> n = parseNumber(words[static_cast<std::size_t>(i)]);
        if (!n) return fail(n.error());
        v[i] = *n;
    }
    return FieldValue(v);
}

}  // namespace

// Mirrors the table in compareOpText; an operator added to one has to be added to the other.
std::optional<CompareOp> parseCompareOp(std::string_view text) {
    if (text == "==") return CompareOp::Equal;
    if (text == "!=") return CompareOp::NotEqual;
    if (text == "<") return CompareOp::Less;
    if (text == "<=") return CompareOp::LessEqual;
    if (text == ">") return CompareOp::Greater;
    if (text == ">=") return CompareOp::GreaterEqual;
    return std::nullopt;
}

const char* compareOpText(CompareOp op) {
    switch (op) {
        case CompareOp::Equal: return "==";
        case CompareOp::NotEqual: return "!=";
        case CompareOp::Less: return "<";
        case CompareOp::LessEqual: return "<=";
        case CompareOp::Greater: return ">";
        case CompareOp::GreaterEqual: return ">=";
    }
    return "?";
}

// Callers size the span for parseValue with this, and the vector counts must match the lengths
// that parseVector reads.
std::size_t wordsFor(const FieldType& type) {
    switch (type.kind) {
        case FieldKind::Vec2: return 2;
        case FieldKind::Vec3: return 3;
        case FieldKind::Vec4: return 4;
        default: return 1;
    }
}

Checked<int> parseInt(const Token& word) {
    int value = 0;
    const std::string& s = word.text;
    // std::from_chars does not accept a leading plus sign, so it is skipped here. A lone "+" is
    // left in place and then fails as a number.
    const char* begin = s.data() + (s.size() > 1 && s[0] == '+' ? 1 : 0);
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value);
    // The end check refuses leftovers: "2.5" stops at the dot and "3x" at the x, and neither is
    // cut down to an int.
    if (!isPlain(word) || ec != std::errc() || end != s.data() + s.size()) {
        // Overflow gets its own message: 3000000000 is a whole number, but beyond a 32-bit int.
        if (ec == std::errc::result_out_of_range) return fail(wordText(word) + " is too large for an int");
        return fail("expected a whole number, found " + wordText(word));
    }
    return value;
}

Checked<float> parseNumber(const Token& word) {
    float value = 0.0f;
    const std::string& s = word.text;
    const char* begin = s.data() + (s.size() > 1 && s[0] == '+' ? 1 : 0);
    // The general format takes both "2.5" and "1e3". Unlike strtof, std::from_chars does not
    // depend on the locale, so the decimal point is always a dot.
    auto [end, ec] = std::from_chars(begin, s.data() + s.size(), value, std::chars_format::general);
    // std::from_chars also reads "inf" and "nan" without an error; the isfinite test is what
    // refuses them.
    if (!isPlain(word) || ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return fail("expected a number, found " + wordText(word));
    return value;
}

// The words must not be empty, because the first one is read before the type is looked at. Kinds
// that take one word ignore any further ones.
Checked<FieldValue> parseValue(World& world, const FieldType& type, std::span<const Token> words) {
    const Token& word = words.front();
    switch (type.kind) {
        case FieldKind::Bool:
            if (isPlain(word) && word.text == "true") return FieldValue(true);
            if (isPlain(word) && word.text == "false") return FieldValue(false);
            return fail("expected true or false, found " + wordText(word));
        case FieldKind::Int: {
            Checked<int> n = parseInt(word);
            if (!n) return fail(n.error());
            return FieldValue(*n);
        }
        case FieldKind::Float: {
            Checked<float> n = parseNumber(word);
            if (!n) return fail(n.error());
            return FieldValue(*n);
        }
        case FieldKind::String:
            // The whole word has to be quoted. A bare word is refused rather than taken as text,
            // which keeps 3 and "3" distinct.
            if (!word.isString()) return fail("expected a quoted string, found " + wordText(word));
            return FieldValue(word.text);
        case FieldKind::Vec2: return parseVector<glm::vec2>(words);
        case FieldKind::Vec3: return parseVector<glm::vec3>(words);
        case FieldKind::Vec4: return parseVector<glm::vec4>(words);
        case FieldKind::Object: {
            // Only a plain null is the empty reference. In quotes it goes on to findTarget, which
            // refuses it because it is neither a path nor a prefixed target.
            if (isPlain(word) && word.text == "null") return FieldValue(ObjectRef{});
            Checked<TargetHit> hit = findTarget(world, word);
            if (!hit) return fail(hit.error());
            // Only the object is kept, even when the target's last step led to a component.
            return FieldValue(hit->object);
        }
        case FieldKind::Component: {
            if (isPlain(word) && word.text == "null") return FieldValue(ComponentHandle{});
            const ComponentType* wanted = world.types().find(type.componentType);
            if (wanted == nullptr) return fail("the field refers to a component type that is not registered");
            Checked<TargetHit> hit = findTarget(world, word);
            if (!hit) return fail(hit.error());
            // Passes the whole hit on, so a target that ends at a component of the wanted type
            // yields that very component. Otherwise the first one of that type on the object is
            // taken.
            Checked<ComponentHandle> c = componentOf(world, *hit, wanted->name);
            if (!c) return fail(wordText(word) + ": " + c.error());
            return FieldValue(*c);
        }
        case FieldKind::Asset:
            if (!word.isString()) return fail("expected an asset name in quotes, found " + wordText(word));
            return FieldValue(AssetValue{type.assetKind, word.text});
        // These kinds have no written form and leave the switch for the failure below. They can
        // still be shown by describeValue.
        case FieldKind::Template:
        case FieldKind::Method:
        case FieldKind::Array:
            break;
    }
    return fail("values of " + describeFieldType(type) + " cannot be written in a scenario");
}

// Translates the argument kind into a field type and lets parseValue do the reading, so arguments
// follow the same spelling rules as fields. Each argument is exactly one word.
Checked<MethodArg> parseArg(World& world, ArgKind kind, const Token& word) {
    FieldType type;
    switch (kind) {
        case ArgKind::Bool: type = FieldKind::Bool; break;
        case ArgKind::Int: type = FieldKind::Int; break;
        case ArgKind::Float: type = FieldKind::Float; break;
        case ArgKind::String: type = FieldKind::String; break;
        case ArgKind::Object: type = FieldKind::Object; break;
        case ArgKind::None: return fail("the method takes no argument");
    }
    Checked<FieldValue> value = parseValue(world, type, std::span<const Token>(&word, 1));
    if (!value) return fail(value.error());
    MethodArg arg;
    std::visit(
        [&](const auto& v) {
            using V = std::decay_t<decltype(v)>;
            // The visitor is compiled for every alternative of the field value, including those a
            // method argument cannot hold. The constexpr test drops the assignment for these,
            // which would not compile otherwise, and an empty value leaves the argument at its
            // default.
            if constexpr (std::is_constructible_v<MethodArg, V> && !std::is_same_v<V, std::monostate>) arg = v;
        },
        value->value);
    return arg;
}

// Picks the text by the type held. Arrays call this function again for each element, so three ints
// come out as "[1, 2, 3]" and an empty array as "[]".
std::string describeValue(const FieldValue& value) {
    return std::visit(
        [](const auto& v) -> std::string {
            using V = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<V, std::monostate>) return "nothing";
            else if constexpr (std::is_same_v<V, bool>) return v ? "true" : "false";
            else if constexpr (std::is_same_v<V, int>) return std::to_string(v);
            else if constexpr (std::is_same_v<V, float>) return floatText(v);
            else if constexpr (std::is_same_v<V, std::string>) return quoteText(v);
            else if constexpr (std::is_same_v<V, glm::vec2> || std::is_same_v<V, glm::vec3> || std::is_same_v<V, glm::vec4>)
                return formatVector(v);
            else if constexpr (std::is_same_v<V, ObjectRef>) return objectPath(v);
            else if constexpr (std::is_same_v<V, ComponentHandle>) {
                const Component* c = v.get();
                // The null test must come first, because the type name is read through the
                // pointer.
                return c == nullptr ? "null" : c->type().name + " on " + objectPath(v.object());
            } else if constexpr (std::is_same_v<V, AssetValue>) return quoteText(v.name);
            else if constexpr (std::is_same_v<V, TemplateRef>) return "template " + objectPath(v.object);
            else if constexpr (std::is_same_v<V, MethodBinding>) return v.component + "." + v.method + " on " + objectPath(v.target);
            else {
                std::string out = "[";
                for (std::size_t i = 0; i < v.size(); ++i) out += (i ? ", " : "") + describeValue(v[i]);
                return out + "]";
            }
        },
        value.value);
}

// The found value selects the branch and the expected value must then fit it. When it doesn't, the
// inner test falls through to the failure at the end, so a type mismatch is reported and never
// counts as "not equal".
Checked<bool> compareValues(const FieldValue& found, CompareOp op, const FieldValue& expected) {
    if (const bool* a = found.as<bool>()) {
        if (const bool* b = expected.as<bool>()) return equality(op, *a == *b, "true/false");
    } else if (const int* a = found.as<int>()) {
        // Two ints compare exactly. Against a float the int is converted and the tolerance
        // applies, so 3 equals 3.00005.
        if (const int* b = expected.as<int>()) return ordered(*a, op, *b, *a == *b);
        if (const float* b = expected.as<float>()) {
            const float fa = static_cast<float>(*a);
            return ordered(fa, op, *b, std::fabs(fa - *b) <= kScenarioTolerance);
        }
    } else if (const float* a = found.as<float>()) {
        float b = 0.0f;
        if (const float* f = expected.as<float>()) b = *f;
        else if (const int* i = expected.as<int>()) b = static_cast<float>(*i);
        else return fail("cannot compare a float with " + describeValue(expected));
        return ordered(*a, op, b, std::fabs(*a - b) <= kScenarioTolerance);
    } else if (const std::string* a = found.as<std::string>()) {
        if (const std::string* b = expected.as<std::string>()) return equality(op, *a == *b, "string");
    } else if (const glm::vec2* a = found.as<glm::vec2>()) {
        if (const glm::vec2* b = expected.as<glm::vec2>()) return equality(op, nearlyEqual(*a, *b), "vector");
    } else if (const glm::vec3* a = found.as<glm::vec3>()) {
        if (const glm::vec3* b = expected.as<glm::vec3>()) return equality(op, nearlyEqual(*a, *b), "vector");
    } else if (const glm::vec4* a = found.as<glm::vec4>()) {
        if (const glm::vec4* b = expected.as<glm::vec4>()) return equality(op, nearlyEqual(*a, *b), "vector");
    } else if (const ObjectRef* a = found.as<ObjectRef>()) {
        // Both sides pass through alive first, so a reference to a gone object equals null.
        if (const ObjectRef* b = expected.as<ObjectRef>()) return equality(op, alive(*a) == alive(*b), "object");
    } else if (const ComponentHandle* a = found.as<ComponentHandle>()) {
        if (const ComponentHandle* b = expected.as<ComponentHandle>()) return equality(op, alive(*a) == alive(*b), "component");
    } else if (const AssetValue* a = found.as<AssetValue>()) {
        // Only the names count; the asset kind plays no part in the result.
        if (const AssetValue* b = expected.as<AssetValue>()) return equality(op, a->name == b->name, "asset");
    } else {
        // Reached by empty values, arrays, templates and method bindings, whatever the expected
        // value is.
        return fail("a scenario cannot compare " + describeValue(found));
    }
    return fail("cannot compare " + describeValue(found) + " with " + describeValue(expected));
}

}  // namespace iron
