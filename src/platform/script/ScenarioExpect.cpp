/*
 * Carries out the expect lines of a scenario: each one compares a piece of live state with what
 * the line asks for. run() picks a check by the second word, or falls back to a component field. A
 * check parses its words, looks up its target, reads the current value and hands both sides to
 * verdict(). A line that cannot be understood, or whose target is not there, fails just as a wrong
 * value does, so each line ends in one pass() or one failLine(). The log and event checks also
 * keep a cursor from line to line, so the order of those lines matters.
 */
#include "platform/script/ScenarioExpect.h"

#include <cmath>
#include <map>
#include <optional>

#include "platform/core/World.h"
#include "platform/script/ScenarioRunner.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/ScriptTarget.h"
#include "platform/script/ScriptValues.h"
#include "platform/sdk/Analytics.h"
#include "platform/sdk/HouseAds.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/FocusNavigator.h"

namespace iron {

namespace {

// Reads X Y Z [TOL] starting at word `first`.
struct VectorCheck {
    glm::vec3 value{0.0f};
    float tolerance = kScenarioTolerance;
    // Only affects the message: a tolerance the line did not give is not shown as if it had.
    bool toleranceGiven = false;
};

// The caller must have checked that three words stand from `first` on, since they are indexed
// without a test here. A fourth is optional.
Checked<VectorCheck> readVectorCheck(const std::vector<Token>& words, std::size_t first) {
    VectorCheck check;
    for (int i = 0; i < 3; ++i) {
        Checked<float> n = parseNumber(words[first + static_cast<std::size_t>(i)]);
        if (!n) return fail(n.error());
        check.value[i] = *n;
    }
    // For a position line `first` is 3: six words end at Z, and a seventh is the tolerance.
    if (words.size() > first + 3) {
        Checked<float> tol = parseNumber(words[first + 3]);
        // Zero is allowed and asks for an exact match. The parse error is appended only when the
        // word was no number; a negative number gets the plain message.
        if (!tol || *tol < 0.0f) return fail("TOL is a tolerance from 0" + (tol ? std::string() : ": " + tol.error()));
        check.tolerance = *tol;
        check.toleranceGiven = true;
    }
    return check;
}

// Compares axis by axis, not by distance: with tolerance 0.1 a point off by 0.1 on all three axes
// would still count, though it is about 0.17 away.
bool within(const glm::vec3& a, const glm::vec3& b, float tolerance) {
    for (int i = 0; i < 3; ++i) {
        // Written as a negated <= so that a NaN coordinate, for which every comparison is false,
        // counts as outside instead of slipping through.
        if (!(std::fabs(a[i] - b[i]) <= tolerance)) return false;
    }
    return true;
}

std::string expectedVector(const VectorCheck& check) {
    return describeValue(check.value) + (check.toleranceGiven ? " within " + describeValue(check.tolerance) : std::string());
}

// Equality is left unsaid, so a failure reads "expected 5", while another operator is spelled out,
// as in "expected >= 5".
std::string expectedWith(CompareOp op, const FieldValue& value) {
    return op == CompareOp::Equal ? describeValue(value) : std::string(compareOpText(op)) + " " + describeValue(value);
}

// The last few entries of a list, for a message about a search that found nothing.
std::string tail(const std::vector<std::string>& items, std::size_t from) {
    if (from >= items.size()) return "none";
    std::string out;
    // At most three entries are shown. With 10 items and `from` 2, eight are left, so it starts at
    // 7 and puts "..., " in front; with `from` 8 it shows both remaining items and no dots.
    const std::size_t start = items.size() - from > 3 ? items.size() - 3 : from;
    if (start > from) out = "..., ";
    for (std::size_t i = start; i < items.size(); ++i) out += (i > start ? ", " : "") + quoteText(items[i]);
    return out;
}

}  // namespace

// The counts include "expect" and the kind word, so "expect active TARGET true|false" is 4. On
// false the line has already been failed, and the caller must return without reporting again.
bool ScenarioExpect::arity(const Line& line, std::size_t min, std::size_t max, const char* usage) {
    if (line.words.size() >= min && line.words.size() <= max) return true;
    failLine(line.number, std::string("usage: ") + usage);
    return false;
}

std::string ScenarioExpect::word(const Line& line, std::size_t i) const { return wordForMessage(line.words.at(i)); }

// Expects readable text for both sides, which callers build even when the check holds. A failure
// reads like "focus: expected none, found "Play"".
void ScenarioExpect::verdict(const Line& line, bool held, const std::string& what, const std::string& expected,
                             const std::string& found) {
    if (held) pass();
    else failLine(line.number, what + ": expected " + expected + ", found " + found);
}

// The second word is either one of the kinds below or the target of a field check, and the table
// is tried first.
void ScenarioExpect::run(const Line& line) {
    static const std::map<std::string, Kind, std::less<>> kinds = {
        {"static", &ScenarioExpect::expectStatic},     {"active", &ScenarioExpect::expectActive},
        {"exists", &ScenarioExpect::expectExists},     {"text", &ScenarioExpect::expectText},
        {"position", &ScenarioExpect::expectPosition}, {"offset", &ScenarioExpect::expectOffset},
        {"setting", &ScenarioExpect::expectSetting},   {"log", &ScenarioExpect::expectLog},
        {"event", &ScenarioExpect::expectEvent},       {"scene", &ScenarioExpect::expectScene},
        {"banner", &ScenarioExpect::expectBanner},     {"focus", &ScenarioExpect::expectFocus},
    };
    if (line.words.size() < 2) {
        failLine(line.number,
                 "usage: expect TARGET COMPONENT FIELD OP VALUE (or expect "
                 "static|active|exists|text|position|offset|setting|log|event|scene|banner|focus ...)");
        return;
    }
    const Token& kind = line.words[1];
    // Quotes are the way out when an object shares its name with a kind: an unquoted text goes to
    // expectText, while a quoted "text" is taken as a target.
    if (!kind.hasQuotes) {
        if (auto it = kinds.find(kind.text); it != kinds.end()) {
            (this->*(it->second))(line);
            return;
        }
    }
    expectField(line);
}

// Works from left to right, because each step needs the one before: the target gives the
// component, the component the field, and the field's type tells how many words the value takes.
void ScenarioExpect::expectField(const Line& line) {
    if (line.words.size() < 6) {
        failLine(line.number, "usage: expect TARGET COMPONENT FIELD OP VALUE");
        return;
    }
    Checked<TargetHit> hit = findTarget(world_, line.words[1]);
    if (!hit) return failLine(line.number, "expect: " + hit.error());
    const std::string& typeName = line.words[2].text;
    Checked<ComponentHandle> handle = componentOf(world_, *hit, typeName);
    if (!handle) return failLine(line.number, "expect " + word(line, 1) + ": " + handle.error());
    Checked<FieldName> field = parseFieldName(line.words[3]);
    if (!field) return failLine(line.number, "expect: " + field.error());
    Checked<FieldRead> read = readField(*handle->get(), *field);
    if (!read) return failLine(line.number, "expect: " + read.error());
    std::optional<CompareOp> op = parseCompareOp(line.words[4].text);
    // A quoted operator is refused even if its text is a valid one, since quotes mark a string.
    if (!op || line.words[4].hasQuotes)
        return failLine(line.number, "expect: unknown comparison " + word(line, 4) + " (== != < <= > >=)");
    // The value's length depends on the type just read, so the exact word count can only be
    // checked now. A type that takes three words needs 5 + 3 = 8 in all. The check must also come
    // before the subspan below, which may not reach past the end of the words.
    const std::size_t n = wordsFor(read->type);
    const std::string what = word(line, 1) + " " + typeName + "." + field->written();
    if (line.words.size() != 5 + n)
        return failLine(line.number, "usage: expect TARGET COMPONENT FIELD OP VALUE (" + what + " is " +
                                         describeFieldType(read->type, typeName) + ")");
    Checked<FieldValue> expected = parseValue(world_, read->type, std::span<const Token>(line.words).subspan(5, n));
    if (!expected) return failLine(line.number, "expect " + what + ": " + expected.error());
    // This yields an error, as opposed to false, when the two values cannot be compared with this
    // operator; that is reported as its own failure and not as a mismatch.
    Checked<bool> held = compareValues(read->value, *op, *expected);
    if (!held) return failLine(line.number, "expect " + what + ": " + held.error());
    verdict(line, *held, what, expectedWith(*op, *expected), describeValue(read->value));
}

// The same steps as expectField, but one word names both class and field, so there is no target
// and the value starts at word 4 instead of 5.
void ScenarioExpect::expectStatic(const Line& line) {
    if (line.words.size() < 5) return failLine(line.number, "usage: expect static CLASS.FIELD OP VALUE");
    Checked<const StaticInfo*> info = findStatic(world_.types(), line.words[2]);
    if (!info) return failLine(line.number, "expect: " + info.error());
    const StaticInfo& s = **info;
    std::optional<CompareOp> op = parseCompareOp(line.words[3].text);
    if (!op || line.words[3].hasQuotes)
        return failLine(line.number, "expect: unknown comparison " + word(line, 3) + " (== != < <= > >=)");
    const std::size_t n = wordsFor(s.type);
    const std::string what = s.owner + "." + s.name;
    if (line.words.size() != 4 + n)
        return failLine(line.number,
                        "usage: expect static CLASS.FIELD OP VALUE (" + what + " is " + describeFieldType(s.type) + ")");
    Checked<FieldValue> expected = parseValue(world_, s.type, std::span<const Token>(line.words).subspan(4, n));
    if (!expected) return failLine(line.number, "expect " + what + ": " + expected.error());
    // Read once and kept, so the value in the message is the very one that was compared.
    const FieldValue found = s.get();
    Checked<bool> held = compareValues(found, *op, *expected);
    if (!held) return failLine(line.number, "expect " + what + ": " + held.error());
    verdict(line, *held, what, expectedWith(*op, *expected), describeValue(found));
}

void ScenarioExpect::expectActive(const Line& line) {
    if (!arity(line, 4, 4, "expect active TARGET true|false")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[2]);
    if (!hit) return failLine(line.number, "expect active: " + hit.error());
    Checked<FieldValue> expected =
        parseValue(world_, FieldType(FieldKind::Bool), std::span<const Token>(line.words).subspan(3, 1));
    if (!expected) return failLine(line.number, "expect active " + word(line, 2) + ": " + expected.error());
    // Takes the state in the hierarchy and not the object's own flag, so an inactive parent counts
    // too.
    const bool found = hit->object->activeInHierarchy();
    verdict(line, found == *expected->as<bool>(), word(line, 2) + " active", describeValue(*expected), describeValue(found));
}

// With no navigator in the world the focus counts as empty, so "expect focus none" holds there.
void ScenarioExpect::expectFocus(const Line& line) {
    if (!arity(line, 3, 3, "expect focus TARGET|none")) return;
    const FocusNavigator* focus = FocusNavigator::find(world_);
    const ObjectRef found = focus == nullptr ? ObjectRef{} : focus->focused();
    const std::string foundName = found ? "\"" + found->name() + "\"" : "none";
    // Only the bare word means no focus; a quoted "none" is looked up as an object.
    if (line.words[2].text == "none" && !line.words[2].hasQuotes) return verdict(line, !found, "focus", "none", foundName);
    Checked<TargetHit> hit = findTarget(world_, line.words[2]);
    if (!hit) return failLine(line.number, "expect focus: " + hit.error());
    // Compares objects, not names, so another object that merely has the same name does not
    // satisfy the check.
    verdict(line, found == hit->object, "focus", word(line, 2), foundName);
}

void ScenarioExpect::expectExists(const Line& line) {
    if (!arity(line, 4, 4, "expect exists TARGET true|false")) return;
    Checked<TargetDesc> desc = parseTarget(line.words[2]);
    if (!desc) return failLine(line.number, "expect exists: " + desc.error());
    Checked<FieldValue> expected =
        parseValue(world_, FieldType(FieldKind::Bool), std::span<const Token>(line.words).subspan(3, 1));
    if (!expected) return failLine(line.number, "expect exists " + word(line, 2) + ": " + expected.error());
    // Parsing and resolving are separate here, unlike in the checks that use findTarget: a badly
    // written target still fails the line, but one that resolves to nothing is a plain false,
    // which "expect exists TARGET false" asks for.
    const bool found = static_cast<bool>(resolveTarget(world_, *desc));
    verdict(line, found == *expected->as<bool>(), word(line, 2) + " exists", describeValue(*expected), describeValue(found));
}

void ScenarioExpect::expectText(const Line& line) {
    if (!arity(line, 4, 4, "expect text TARGET \"TEXT\"")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[2]);
    if (!hit) return failLine(line.number, "expect text: " + hit.error());
    if (!line.words[3].isString())
        return failLine(line.number, "expect text " + word(line, 2) + ": the text goes in quotes, found " + word(line, 3));
    Checked<ComponentHandle> text = componentOf(world_, *hit, "Text");
    if (!text) return failLine(line.number, "expect text " + word(line, 2) + ": " + text.error());
    // Goes through the same field reading as expectField, so the component must be of type "Text"
    // and have a field "text".
    Checked<FieldRead> read = readField(*text->get(), FieldName{"text", std::nullopt});
    if (!read) return failLine(line.number, "expect text: " + read.error());
    const std::string* found = read->value.as<std::string>();
    const std::string shown = found != nullptr ? quoteText(*found) : describeValue(read->value);
    // The whole text must match, case included. A field that holds something other than a string
    // gives a null `found`, which fails the check and shows the value as it is.
    verdict(line, found != nullptr && *found == line.words[3].text, "text of " + word(line, 2), quoteText(line.words[3].text),
            shown);
}

void ScenarioExpect::expectPosition(const Line& line) {
    if (!arity(line, 6, 7, "expect position TARGET X Y Z [TOL]")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[2]);
    if (!hit) return failLine(line.number, "expect position: " + hit.error());
    Checked<VectorCheck> check = readVectorCheck(line.words, 3);
    if (!check) return failLine(line.number, "expect position " + word(line, 2) + ": " + check.error());
    const glm::vec3 found = hit->object->transform().position();
    verdict(line, within(found, check->value, check->tolerance), "position of " + word(line, 2), expectedVector(*check),
            describeValue(found));
}

void ScenarioExpect::expectOffset(const Line& line) {
    if (!arity(line, 7, 8, "expect offset TARGET TARGET DX DY DZ [TOL]")) return;
    Checked<TargetHit> a = findTarget(world_, line.words[2]);
    if (!a) return failLine(line.number, "expect offset: " + a.error());
    Checked<TargetHit> b = findTarget(world_, line.words[3]);
    if (!b) return failLine(line.number, "expect offset: " + b.error());
    Checked<VectorCheck> check = readVectorCheck(line.words, 4);
    if (!check) return failLine(line.number, "expect offset: " + check.error());
    // First target minus second: with the first at x = 5 and the second at x = 2, DX is 3.
    // Swapping the targets flips the signs.
    const glm::vec3 found = a->object->transform().position() - b->object->transform().position();
    verdict(line, within(found, check->value, check->tolerance), "offset of " + word(line, 2) + " from " + word(line, 3),
            expectedVector(*check), describeValue(found));
}

void ScenarioExpect::expectSetting(const Line& line) {
    if (!arity(line, 4, 4, "expect setting KEY VALUE")) return;
    SettingsStore* store = world_.services().find<SettingsStore>();
    if (store == nullptr) return failLine(line.number, "expect setting: this run has no settings store");
    const std::string& key = line.words[2].text;
    Checked<int> expected = parseInt(line.words[3]);
    if (!expected) return failLine(line.number, "expect setting " + quoteText(key) + ": " + expected.error());
    const int found = store->getInt(key);
    // The mark only helps the reader of a failure. An absent key is still compared by what getInt
    // returns for it, so it can pass.
    const std::string shown = std::to_string(found) + (store->hasKey(key) ? "" : " (absent)");
    verdict(line, found == *expected, "setting " + quoteText(key), std::to_string(*expected), shown);
}

void ScenarioExpect::expectBanner(const Line& line) {
    if (!arity(line, 3, 3, "expect banner PLACEMENT|none")) return;
    // The cast gives null both when no ad service is registered and when the registered one is not
    // HouseAds; either way the line fails, even for "none".
    const HouseAds* ads = dynamic_cast<const HouseAds*>(world_.services().find<AdMediation>());
    if (ads == nullptr) return failLine(line.number, "expect banner: this run has no house ads");
    std::optional<int> expected;
    if (line.words[2].hasQuotes || line.words[2].text != "none") {
        Checked<int> placement = parseInt(line.words[2]);
        if (!placement) return failLine(line.number, "expect banner: " + placement.error());
        expected = *placement;
    }
    const auto shown = [](std::optional<int> p) { return p ? std::to_string(*p) : std::string("none"); };
    // An empty optional equals only another empty one, so "none" and placement 0 are never
    // confused.
    verdict(line, ads->banner() == expected, "banner", shown(expected), shown(ads->banner()));
}

void ScenarioExpect::expectLog(const Line& line) {
    if (!arity(line, 3, 3, "expect log \"LINE\"")) return;
    if (!line.words[2].isString()) return failLine(line.number, "expect log: the line goes in quotes, found " + word(line, 2));
    const std::vector<std::string>& lines = world_.log().lines();
    // The cursor counts every line ever written: the log lets go of its oldest lines in a long run.
    const std::size_t dropped = world_.log().droppedLines();
    // Turns the cursor into an index of the lines still held. With cursor 120 and 100 lines
    // dropped the search starts at 20; with 150 dropped, the cursor's place is gone and it starts
    // at 0. The max keeps the unsigned subtraction from wrapping.
    const std::size_t from = std::min(std::max(logCursor_, dropped) - dropped, lines.size());
    for (std::size_t i = from; i < lines.size(); ++i) {
        if (lines[i] == line.words[2].text) {
            // Stored as a count over the whole run, one past the match, so a line is used up once:
            // two equal expectations need two such lines. A search that fails leaves the cursor
            // where it was.
            logCursor_ = dropped + i + 1;
            pass();
            return;
        }
    }
    verdict(line, false, "log", "a line " + quoteText(line.words[2].text) + " after the previous match",
            "none; the lines after it: " + tail(lines, from));
}

void ScenarioExpect::expectEvent(const Line& line) {
    if (!arity(line, 3, 3, "expect event \"NAME\"")) return;
    if (!line.words[2].isString()) return failLine(line.number, "expect event: the name goes in quotes, found " + word(line, 2));
    Analytics* analytics = world_.services().find<Analytics>();
    if (analytics == nullptr) return failLine(line.number, "expect event: this run has no analytics");
    const std::vector<std::string>& events = analytics->events();
    // Unlike the log's, this cursor is a plain index into the list. Should the list be shorter
    // than the cursor, it moves back to the end, which also keeps the search and the message below
    // within range.
    eventCursor_ = std::min(eventCursor_, events.size());
    for (std::size_t i = eventCursor_; i < events.size(); ++i) {
        if (events[i] == line.words[2].text) {
            eventCursor_ = i + 1;
            pass();
            return;
        }
    }
    verdict(line, false, "analytics", "an event " + quoteText(line.words[2].text) + " after the previous match",
            "none; the events after it: " + tail(events, eventCursor_));
}

void ScenarioExpect::expectScene(const Line& line) {
    if (!arity(line, 3, 3, "expect scene NAME | expect scene INDEX")) return;
    const Token& which = line.words[2];
    const int index = world_.activeSceneIndex();
    const std::string name = world_.activeSceneName();
    const std::string found = index < 0 ? "no scene" : quoteText(name) + " (index " + std::to_string(index) + ")";
    // Bare digits mean an index and everything else a name, so a scene called "2" has to be
    // quoted. A bare -1 is taken as a name too, because of its sign.
    if (!which.hasQuotes && !which.text.empty() && which.text.find_first_not_of("0123456789") == std::string::npos) {
        Checked<int> expected = parseInt(which);
        if (!expected) return failLine(line.number, "expect scene: " + expected.error());
        verdict(line, index == *expected, "scene", "index " + which.text, found);
        return;
    }
    // The index test keeps a name from matching while no scene is loaded, even an empty one.
    verdict(line, index >= 0 && name == which.text, "scene", quoteText(which.text), found);
}

}  // namespace iron
