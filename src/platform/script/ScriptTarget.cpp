/*
 * Turns one scenario word into a live object, in two stages. Parsing splits the word at its plain
 * '>' characters into a base and a list of steps without touching the world, so syntax errors show
 * before any lookup. Resolving finds the base object, then takes the steps in order: each reads a
 * reference field from a component of the current hit and replaces the hit with what the reference
 * leads to. The component lookup that the steps use also serves callers that hold a finished hit.
 * Failures come back as messages in Checked rather than as exceptions.
 */
#include "platform/script/ScriptTarget.h"

#include <cctype>
#include <functional>

#include "platform/core/GccStringQuirk.h"
#include "platform/core/MessageText.h"

namespace iron {

namespace {

// Accepts letters, digits and underscores, also with a digit in front, and refuses the empty
// string. The loop variable is an unsigned char because std::isalnum has undefined behaviour for
// negative char values.
bool isIdentifier(const std::string& s) {
    if (s.empty()) return false;
    for (unsigned char c : s) {
        if (std::isalnum(c) == 0 && c != '_') return false;
    }
    return true;
}

// Takes the text after one '>'. For "Door.links[12]" the first dot gives the component "Door", the
// bracket gives the index 12, and the field is cut back to "links".
Checked<TargetStep> parseStep(const std::string& text) {
    const std::string how = "a step is >Component.field or >Component.field[i]";
    const std::size_t dot = text.find('.');
    if (dot == std::string::npos) return fail("bad step \">" + text + "\": " + how);
    TargetStep step;
    step.component = text.substr(0, dot);
    std::string field = text.substr(dot + 1);
    if (const std::size_t open = field.find('['); open != std::string::npos) {
        // At least one character must stand between the brackets: "a[]" has size 3 with the
        // bracket at 1, and 3 < 4 fails, while "a[0]" has size 4 and passes. So std::stoul below
        // never gets an empty string.
        if (field.back() != ']' || field.size() < open + 3) return fail("bad step \">" + text + "\": " + how);
        const std::string digits = field.substr(open + 1, field.size() - open - 2);
        for (unsigned char c : digits) {
            if (std::isdigit(c) == 0) return fail("bad index [" + digits + "] in \">" + text + "\": an index is a whole number from 0");
        }
        // Nine digits give at most 999999999, which fits even a 32-bit unsigned long, so
        // std::stoul cannot throw. Leading zeros count towards the nine.
        if (digits.size() > 9) return fail("index [" + digits + "] in \">" + text + "\" is too large");
        step.index = static_cast<std::size_t>(std::stoul(digits));
        field = field.substr(0, open);
    }
    step.field = field;
    // This runs after the index is cut off, so brackets don't count against the field name. A
    // second dot, as in "A.b.c", ends up in the field "b.c" and is refused here.
    if (!isIdentifier(step.component) || !isIdentifier(step.field)) return fail("bad step \">" + text + "\": " + how);
    return step;
}

// The first active object, depth first from the roots, for which `pred` holds.
ObjectRef findActive(World& world, const std::function<bool(const SceneObject&)>& pred) {
    // A std::function rather than a plain lambda, because the body has to call itself by name.
    std::function<ObjectRef(const ObjectRef&)> visit = [&](const ObjectRef& ref) -> ObjectRef {
        const SceneObject* o = ref.get();
        // An inactive object cuts off its whole branch: its children are not visited.
        if (o == nullptr || !o->activeInHierarchy()) return {};
        if (pred(*o)) return ref;
        for (const ObjectRef& child : o->transform().children()) {
            if (ObjectRef hit = visit(child)) return hit;
        }
        return {};
    };
    for (const ObjectRef& root : world.roots()) {
        if (ObjectRef hit = visit(root)) return hit;
    }
    return {};
}

}  // namespace

// Quotes are already gone from the token's text, so quotedAt alone tells a separator from a '>'
// inside a name. The word name:"A>B">Door.next yields the base "name:A>B" and the single step
// "Door.next".
Checked<TargetDesc> parseTarget(const Token& token) {
    TargetDesc desc;
    desc.written = token.hasQuotes ? quoteText(token.text) : shortenedForMessage(token.text);
    // Split at '>' outside quotes: the base, then the steps.
    std::vector<std::string> parts(1);
    for (std::size_t i = 0; i < token.text.size(); ++i) {
        if (token.plainAt(i, '>')) parts.emplace_back();
        else parts.back() += token.text[i];
    }
    const std::string& base = parts.front();
    // Searching backwards from position 0 can match only at the very start, so this is a
    // starts-with test.
    const auto prefixed = [&](const char* prefix) { return base.rfind(prefix, 0) == 0; };
    if (!base.empty() && base.front() == '/') {
        desc.kind = TargetDesc::Kind::Path;
        desc.base = base;
    } else if (prefixed("tag:")) {
        desc.kind = TargetDesc::Kind::Tag;
        desc.base = base.substr(4);
    } else if (prefixed("name:")) {
        desc.kind = TargetDesc::Kind::Name;
        desc.base = base.substr(5);
    } else if (prefixed("type:")) {
        desc.kind = TargetDesc::Kind::Type;
        desc.base = base.substr(5);
    } else {
        return fail("bad target " + desc.written + ": a target is an object path (/A/B), tag:NAME, name:NAME or type:NAME");
    }
    // Catches a bare "tag:", "name:" or "type:" as well as the path "/".
    if (desc.base.empty() || desc.base == "/") return fail("bad target " + desc.written + ": it names nothing");
    // Part 0 is the base. A trailing '>' leaves an empty last part, which parseStep refuses
    // because it has no dot.
    for (std::size_t i = 1; i < parts.size(); ++i) {
        Checked<TargetStep> step = parseStep(parts[i]);
        if (!step) return fail(step.error());
        desc.steps.push_back(*step);
    }
    return desc;
}

Checked<TargetHit> resolveTarget(World& world, const TargetDesc& target) {
    TargetHit hit;
    switch (target.kind) {
        case TargetDesc::Kind::Path:
            hit.object = world.findByPath(target.base);
            if (!hit.object) return fail("no object at the path " + quoteText(target.base));
            break;
        case TargetDesc::Kind::Tag:
            hit.object = world.findWithTag(target.base);
            if (!hit.object) return fail("no active object with the tag " + quoteText(target.base));
            break;
        case TargetDesc::Kind::Name:
            hit.object = world.find(target.base);
            if (!hit.object) return fail("no active object named " + quoteText(target.base));
            break;
        case TargetDesc::Kind::Type:
            // Checking the registry first tells a misspelled type apart from a known type that no
            // active object carries.
            if (world.types().find(target.base) == nullptr) return fail("unknown component type " + quoteText(target.base));
            hit.object = findActive(world, [&](const SceneObject& o) { return static_cast<bool>(o.findComponent(target.base)); });
            if (!hit.object) return fail("no active object with a " + target.base + " component");
            break;
    }
    for (const TargetStep& step : target.steps) {
        IRON_GCC_STRING_QUIRK_BEGIN
        const std::string at = "step >" + step.component + "." + step.field +
                               (step.index ? "[" + std::to_string(*step.index) + "]" : std::string());
        IRON_GCC_STRING_QUIRK_END
        Checked<ComponentHandle> handle = componentOf(world, hit, step.component);
        if (!handle) return fail(at + ": " + handle.error());
        const Component& c = *handle->get();
        const FieldInfo* field = c.type().findField(step.field);
        if (field == nullptr) return fail(at + ": " + step.component + " has no field " + quoteText(step.field));
        // The local value owns what the pointers below point into, so it must live until the hit
        // has been replaced.
        FieldValue value = field->get(c);
        // An indexed step swaps the array for one of its elements, and the reference checks below
        // then treat that element like a plain field. An array without an index matches none of
        // them and ends in the last failure.
        if (step.index) {
            const FieldArray* array = value.as<FieldArray>();
            if (array == nullptr) return fail(at + ": " + step.field + " is not an array");
            if (*step.index >= array->size())
                return fail(at + ": index " + std::to_string(*step.index) + " is outside the array (" +
                            std::to_string(array->size()) + " elements)");
            FieldValue element = (*array)[*step.index];  // copied out first: it lives inside `value`
            value = std::move(element);
        }
        if (const ObjectRef* o = value.as<ObjectRef>()) {
            if (!*o) return fail(at + ": the reference is empty (null)");
            // The component is cleared, so a following step searches the new object from scratch.
            hit = TargetHit{*o, {}};
        } else if (const ComponentHandle* h = value.as<ComponentHandle>()) {
            if (!*h) return fail(at + ": the reference is empty (null)");
            // Keeping the exact component matters when the object has two of the same type: the
            // next step then reads this one, not the first.
            hit = TargetHit{h->object(), *h};
        } else if (const TemplateRef* t = value.as<TemplateRef>()) {
            if (!*t) return fail(at + ": the reference is empty (null)");
            hit = TargetHit{t->object, {}};
        } else {
            return fail(at + ": " + step.field + " is " + describeFieldType(field->type, step.component) +
                        ", not a reference to an object or component");
        }
    }
    return hit;
}

// Only resolving errors get the written target in front, since parsing errors already quote the
// text they refuse.
Checked<TargetHit> findTarget(World& world, const Token& token) {
    Checked<TargetDesc> desc = parseTarget(token);
    if (!desc) return fail(desc.error());
    Checked<TargetHit> hit = resolveTarget(world, *desc);
    if (!hit) return fail(desc->written + ": " + hit.error());
    return hit;
}

Checked<ComponentHandle> componentOf(World& world, const TargetHit& hit, const std::string& typeName) {
    if (world.types().find(typeName) == nullptr) return fail("unknown component type " + quoteText(typeName));
    // The type name must match exactly. When the hit's component is gone or of another type, the
    // search falls back to the hit's object.
    if (const Component* c = hit.component.get(); c != nullptr && c->type().name == typeName) return hit.component;
    const SceneObject* o = hit.object.get();
    if (o == nullptr) return fail("the object is gone");
    ComponentHandle handle = o->findComponent(typeName);
    if (!handle) return fail(quoteText(o->name()) + " has no " + typeName + " component");
    return handle;
}

std::string objectPath(const ObjectRef& object) {
    const SceneObject* o = object.get();
    if (o == nullptr) return "null";
    std::string path;
    // Walks from the object up to its root and puts each name in front: "/Canvas" first, then
    // "/Main Camera/Canvas".
    for (; o != nullptr; o = o->transform().parent().get()) path = "/" + o->name() + path;
    return path;
}

}  // namespace iron
