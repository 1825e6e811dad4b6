/*
 * Turns the text of a scenario into actions on a world and a report of the lines that failed. The
 * first word of a line picks a handler from a table, and the handler checks the other words before
 * it acts. Button and joystick input is queued in the world to run during a frame; a refusal comes
 * back through a shared list that is read after the frame and charged to the line that gave the
 * input. Scene loads, calls and sets act at once. Input still pending when the lines run out
 * becomes a failure.
 */
#include "platform/script/ScenarioRunner.h"

#include <cmath>
#include <map>

#include "platform/core/MessageText.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/script/ScriptFields.h"
#include "platform/script/ScriptTarget.h"
#include "platform/script/ScriptValues.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/Button.h"

namespace iron {

namespace {

// Frame time for `frames` without a DT and for `seconds`. cmdSeconds multiplies by a literal 60 to
// get its frame count, so the two have to change together.
constexpr float kFrameTime = 1.0f / 60.0f;
// The most one line may run: a typo of a few extra digits fails its line instead of running for
// days. A long soak is several lines.
constexpr int kMaxFramesPerLine = 1'000'000;
// Works out to 10'000 * 60 = 600'000 frames, below kMaxFramesPerLine. The failure text in
// cmdSeconds spells the limit out as 10000 and has to follow a change here.
constexpr float kMaxSecondsPerLine = 10'000.0f;

// Why a button refused a press, as the player would see it.
std::string refusal(const Component& c, bool interactable) {
    // The first cause that applies wins: a disabled button on an inactive object is reported as
    // inactive. The last text covers a refusal that none of the three states explains.
    if (!c.object().activeInHierarchy()) return "its object is inactive";
    if (!c.enabled()) return "the " + c.type().name + " is disabled";
    if (!interactable) return "it is not interactable";
    return "it was refused";
}

// A screenshot goes below the folder the run was started in: a scenario must not be able to
// write over files elsewhere.
Checked<void> checkScreenshotPath(const std::filesystem::path& file) {
    if (file.empty()) return fail("the file name is empty");
    // On Windows is_absolute() alone lets two forms through: `C:shot.png` has a root name but no
    // root directory, and `\shot.png` the reverse. Either could resolve outside the current
    // folder, so the root parts are tested separately.
    if (file.is_absolute() || file.has_root_name() || file.has_root_directory())
        return fail("the file must be a relative path (it is written below the current folder)");
    for (const auto& part : file) {
        // Compares whole path parts, so `shots/../a.png` is refused although it stays below the
        // folder, while `a..b.png` passes.
        if (part == "..") return fail("the file must not leave the current folder (no \"..\")");
    }
    // Case matters: `shot.PNG` is refused. So is a bare `.png`, since std::filesystem takes a
    // leading dot as part of the name and reports no extension.
    if (file.extension() != ".png") return fail("the file must end in .png");
    return {};
}

}  // namespace

std::string ScenarioReport::summary() const { return std::to_string(passed) + " passed, " + std::to_string(failed) + " failed"; }

// Expectations count into the same report_ as commands: the two lambdas capture this and forward
// to pass() and failLine(). That ties expect_ to this object's address, which the deleted copy
// operations keep fixed.
ScenarioRunner::ScenarioRunner(World& world, ScenarioOptions options)
    : world_(world),
      options_(std::move(options)),
      expect_(world, {[this] { pass(); }, [this](int line, const std::string& reason) { failLine(line, reason); }}) {}

ScenarioRunner::~ScenarioRunner() = default;

// Blank lines are counted too, so the numbers match what an editor shows. The stop request is
// polled before each line; a game that has quit does not end the loop, so expectations after a
// quit are still checked.
const ScenarioReport& ScenarioRunner::run(std::string_view text) {
    int number = 0;
    std::size_t pos = 0;
    while (pos <= text.size() && !stopped()) {
        std::size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        runLine(++number, text.substr(pos, end - pos));
        pos = end + 1;
    }
    if (stopped()) return report_;  // cut short: input still waiting for a frame is not a failure
    finish();
    return report_;
}

void ScenarioRunner::runLine(int number, std::string_view text) {
    // Set before tokenizing, so that currentLine() is already right inside a failure listener
    // called for a malformed line.
    currentLine_ = number;
    Checked<std::vector<Token>> words = tokenizeLine(text);
    if (!words) {
        failLine(number, "malformed line: " + words.error());
        return;
    }
    // Returning on an empty list is also what makes front() below valid.
    if (words->empty()) return;
    Line line{number, std::move(*words)};

    // Built once, on the first line that has words. The table holds no word counts, so a new
    // command needs an entry here and a handler that calls arity() before it indexes the words.
    static const std::map<std::string, Command, std::less<>> commands = {
        {"scene", &ScenarioRunner::cmdScene},
        {"frames", &ScenarioRunner::cmdFrames},
        {"seconds", &ScenarioRunner::cmdSeconds},
        {"press", &ScenarioRunner::cmdPress},
        {"hold", &ScenarioRunner::cmdHold},
        {"release", &ScenarioRunner::cmdRelease},
        {"key", &ScenarioRunner::cmdKey},
        {"pad", &ScenarioRunner::cmdPad},
        {"joystick", &ScenarioRunner::cmdJoystick},
        {"call", &ScenarioRunner::cmdCall},
        {"set", &ScenarioRunner::cmdSet},
        {"setting", &ScenarioRunner::cmdSetting},
        {"expect", &ScenarioRunner::cmdExpect},
        {"screenshot", &ScenarioRunner::cmdScreenshot},
    };
    const Token& name = line.words.front();
    // A quoted name is not looked up at all: `"frames" 3` is an unknown command.
    auto it = name.hasQuotes ? commands.end() : commands.find(name.text);
    if (it == commands.end()) {
        failLine(number, "unknown command " + quoteText(name.text));
        return;
    }
    // Game code reached from here (calls, getters, scene loads) reports its own faults through
    // the dispatcher; anything that still escapes fails this line rather than the run.
    try {
        (this->*(it->second))(line);
    } catch (const std::exception& e) {
        // The exception becomes an ordinary failure and the run goes on with the next line;
        // whatever the handler did before the throw stays done.
        failLine(number, name.text + " failed: " + e.what());
    }
}

// An entry left in sinceLastFrame_ is input with no completed frame after it. `press A` followed
// by `frames 0` ends up here, because runFrames clears the list inside its loop. Clearing at the
// end makes a second call add nothing.
void ScenarioRunner::finish() {
    for (const PendingInput& p : sinceLastFrame_) {
        failLine(p.line, p.what + " never took effect: no frame ran after it" +
                             std::string(world_.quitRequested() ? " (the game had quit)" : ""));
    }
    sinceLastFrame_.clear();
}

// Count and list grow together, so failed equals failures.size(). The listener has to get the
// message before it is moved into the list.
void ScenarioRunner::failLine(int number, const std::string& reason) {
    ++report_.failed;
    std::string message = options_.fileName + ":" + std::to_string(number) + ": " + reason;
    if (listener_) listener_(message);
    report_.failures.push_back(std::move(message));
}

// Sizes include the command word: `frames N [DT]` is 2 to 3. On false the failure is already
// recorded, so the caller just returns; another failLine would count the line twice.
bool ScenarioRunner::arity(const Line& line, std::size_t min, std::size_t max, const char* usage) {
    if (line.words.size() >= min && line.words.size() <= max) return true;
    failLine(line.number, std::string("usage: ") + usage);
    return false;
}

// at() throws when the index is out of range, which runLine turns into a failure of the line;
// callers pass indices that their arity check has covered.
std::string ScenarioRunner::word(const Line& line, std::size_t i) const { return wordForMessage(line.words.at(i)); }

void ScenarioRunner::runFrames(int count, float dt) {
    // Quit and stop are tested before each frame, so a long line ends at the next frame boundary,
    // without a failure of its own.
    for (int i = 0; i < count && !world_.quitRequested() && !stopped(); ++i) {
        // stepFrame replaces the world's own step entirely, so it has to step the world itself;
        // otherwise the pending list below would be cleared for input that had not run.
        if (options_.stepFrame) options_.stepFrame(dt);
        else world_.step(dt);
        sinceLastFrame_.clear();
        for (const auto& [number, reason] : outcomes_->refused) failLine(number, reason);
        // Emptied after each frame, or the next one would report the same refusals again.
        outcomes_->refused.clear();
    }
}

// Records the input in two places: in sinceLastFrame_, so that finish() can tell when no frame
// followed, and in the world's queue, where `action` runs later. `action` returns an empty string
// on success, or the reason it was refused.
void ScenarioRunner::queueInput(const Line& line, std::string what, std::function<std::string()> action) {
    sinceLastFrame_.push_back({line.number, what});
    // Once the runner is gone, lock() fails and the refusal is dropped. The line number and text
    // are captured by value because the Line they come from is a local of runLine.
    std::weak_ptr<InputOutcomes> outcomes = outcomes_;
    world_.queueInputAction([outcomes, number = line.number, what, action = std::move(action)] {
        std::string refused = action();
        if (refused.empty()) return;
        if (auto o = outcomes.lock()) o->refused.emplace_back(number, what + ": " + refused);
    });
}

// --- Commands that change the game ---------------------------------------------------------------

void ScenarioRunner::cmdScene(const Line& line) {
    if (!arity(line, 2, 2, "scene NAME | scene INDEX")) return;
    const Token& which = line.words[1];
    // Remembered so that an error logged by an earlier line is not quoted as the reason this scene
    // did not load.
    const std::size_t errorsBefore = world_.log().errors().size();
    bool loaded = false;
    if (options_.beforeSceneLoad) options_.beforeSceneLoad();
    // Unquoted digits are an index, anything else a name: `scene 2` loads by index, `scene "2"`
    // and `scene -1` by name. Digits that parseInt rejects fail the line; they are not tried as a
    // name.
    if (!which.hasQuotes && !which.text.empty() && which.text.find_first_not_of("0123456789") == std::string::npos) {
        Checked<int> index = parseInt(which);
        if (!index) {
            failLine(line.number, "scene " + word(line, 1) + ": " + index.error());
            return;
        }
        loaded = world_.loadSceneNow(*index);
    } else {
        loaded = world_.loadSceneNow(which.text);
    }
    if (loaded && options_.sceneLoaded) options_.sceneLoaded(world_.activeSceneName());
    if (loaded) return;
    const auto& errors = world_.log().errors();
    failLine(line.number, "scene " + word(line, 1) + " did not load: " +
                              (errors.size() > errorsBefore ? errors.back() : std::string("no reason was logged")));
}

void ScenarioRunner::cmdFrames(const Line& line) {
    if (!arity(line, 2, 3, "frames N [DT]")) return;
    Checked<int> count = parseInt(line.words[1]);
    // Zero is accepted and runs no frame. The test of count itself comes first because the value
    // may be read only when parsing succeeded.
    if (!count || *count < 0 || *count > kMaxFramesPerLine) {
        failLine(line.number, "frames: N is a whole number of frames from 0 to " + std::to_string(kMaxFramesPerLine) +
                                  ", found " + word(line, 1));
        return;
    }
    float dt = kFrameTime;
    if (line.words.size() == 3) {
        Checked<float> given = parseNumber(line.words[2]);
        if (!given || *given <= 0.0f) {
            failLine(line.number, "frames: DT is a frame time in seconds above 0, found " + word(line, 2));
            return;
        }
        dt = *given;
    }
    runFrames(*count, dt);
}

// The length is rounded to the nearest frame: 0.5 gives 30 frames, 0.01 gives 0.6 and so 1 frame,
// 0.005 gives 0.3 and so none. The cap on S keeps the count well inside the range of int.
void ScenarioRunner::cmdSeconds(const Line& line) {
    if (!arity(line, 2, 2, "seconds S")) return;
    Checked<float> seconds = parseNumber(line.words[1]);
    if (!seconds || *seconds < 0.0f || *seconds > kMaxSecondsPerLine) {
        failLine(line.number, "seconds: S is a number of seconds from 0 to 10000, found " + word(line, 1));
        return;
    }
    // Counted in frames rather than game time, so the run ends even while the game is paused.
    runFrames(static_cast<int>(std::lround(static_cast<double>(*seconds) * 60.0)), kFrameTime);
}

// The target is looked up now, the press happens in a frame. A wrong target therefore fails at
// once, while a button that refuses is reported by runFrames after that frame.
void ScenarioRunner::cmdPress(const Line& line) {
    if (!arity(line, 2, 2, "press TARGET")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[1]);
    if (!hit) return failLine(line.number, "press: " + hit.error());
    Checked<ComponentHandle> button = componentOf(world_, *hit, "Button");
    if (!button) return failLine(line.number, "press " + word(line, 1) + ": " + button.error());
    // The handle is captured and resolved again when the action runs, because the button may have
    // been destroyed in between; the cast then gives null and the line fails with a reason.
    queueInput(line, "press " + word(line, 1), [handle = *button]() -> std::string {
        auto* b = dynamic_cast<Button*>(handle.get());
        if (b == nullptr) return "the button was gone by the next frame";
        if (b->press()) return {};
        return "the button did not take the press: " + refusal(*b, b->interactable);
    });
}

void ScenarioRunner::cmdHold(const Line& line) {
    if (!arity(line, 2, 2, "hold TARGET")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[1]);
    if (!hit) return failLine(line.number, "hold: " + hit.error());
    Checked<ComponentHandle> button = componentOf(world_, *hit, "HoldButton");
    if (!button) return failLine(line.number, "hold " + word(line, 1) + ": " + button.error());
    queueInput(line, "hold " + word(line, 1), [handle = *button]() -> std::string {
        auto* b = dynamic_cast<HoldButton*>(handle.get());
        if (b == nullptr) return "the button was gone by the next frame";
        if (b->hold()) return {};
        // hold() returning false does not say why, so held() is asked before refusal(); otherwise
        // a second `hold` on the same button would get the vague "it was refused".
        if (b->held()) return "the button is held already";
        return "the button did not take the hold: " + refusal(*b, b->interactable);
    });
}

// Same lookup and queue as `hold`, but a false result is reported as not held, whatever state the
// object or the component is in.
void ScenarioRunner::cmdRelease(const Line& line) {
    if (!arity(line, 2, 2, "release TARGET")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[1]);
    if (!hit) return failLine(line.number, "release: " + hit.error());
    Checked<ComponentHandle> button = componentOf(world_, *hit, "HoldButton");
    if (!button) return failLine(line.number, "release " + word(line, 1) + ": " + button.error());
    queueInput(line, "release " + word(line, 1), [handle = *button]() -> std::string {
        auto* b = dynamic_cast<HoldButton*>(handle.get());
        if (b == nullptr) return "the button was gone by the next frame";
        if (b->release()) return {};
        return "the button was not held";
    });
}

void ScenarioRunner::cmdKey(const Line& line) {
    if (!arity(line, 2, 2, "key NAME")) return;
    std::optional<Key> key = keyFromName(line.words[1].text);
    if (!key)
        return failLine(line.number,
                        "unknown key " + quoteText(line.words[1].text) + " (escape, space, enter, a to z, 0 to 9 ...)");
    // Goes straight to the input state instead of through queueInput: no target is involved that
    // could refuse. The pending entry is still needed, so that finish() can fail the line when no
    // frame follows.
    world_.input().tapKey(*key);
    sinceLastFrame_.push_back({line.number, "key " + word(line, 1)});
}

void ScenarioRunner::cmdPad(const Line& line) {
    if (!arity(line, 2, 2, "pad NAME")) return;
    std::optional<GamepadButton> button = gamepadButtonFromName(line.words[1].text);
    if (!button)
        return failLine(line.number, "unknown gamepad button " + quoteText(line.words[1].text) +
                                         " (a, b, x, y, start, dpadup ... dpadright, stickup ... stickright ...)");
    // A gamepad is plugged in from the first press on, as the runtime counts it.
    world_.input().setGamepadCount(std::max(1, world_.input().gamepadCount()));
    // Down and up are queued as a pair, so one `pad` line asks for a complete press. The count set
    // above is raised to 1 at least; a larger count is kept.
    world_.input().queueButtonDown(*button);
    world_.input().queueButtonUp(*button);
    sinceLastFrame_.push_back({line.number, "pad " + word(line, 1)});
}

// The word count picks the form: three words must end in an unquoted `release`, four carry X and
// Y. Both forms find the joystick now and queue the change.
void ScenarioRunner::cmdJoystick(const Line& line) {
    const char* usage = "joystick NAME X Y | joystick NAME release";
    if (!arity(line, 3, 4, usage)) return;
    const std::string& name = line.words[1].text;
    Ref<TouchJoystick> joystick = TouchJoystick::find(world_, name);
    if (!joystick) return failLine(line.number, "joystick: no active joystick named " + quoteText(name));
    const std::string what = "joystick " + word(line, 1);
    if (line.words.size() == 3) {
        if (line.words[2].hasQuotes || line.words[2].text != "release")
            return failLine(line.number, std::string("usage: ") + usage);
        queueInput(line, what + " release", [joystick]() -> std::string {
            if (!joystick) return "the joystick was gone by the next frame";
            joystick->release();
            return {};
        });
        return;
    }
    glm::vec2 axes{0.0f};
    for (int i = 0; i < 2; ++i) {
        // X is word 2 and Y is word 3. Both are checked before anything is queued, so a bad Y does
        // not leave X applied.
        Checked<float> value = parseNumber(line.words[2 + static_cast<std::size_t>(i)]);
        if (!value || *value < -1.0f || *value > 1.0f)
            return failLine(line.number,
                            what + ": X and Y are axes from -1 to 1, found " + word(line, 2 + static_cast<std::size_t>(i)));
        axes[i] = *value;
    }
    queueInput(line, what, [joystick, axes]() -> std::string {
        if (!joystick) return "the joystick was gone by the next frame";
        joystick->setAxes(axes);
        return {};
    });
}

// Target, component, method and argument are resolved in that order, and the first that fails ends
// the line before any game method is called.
void ScenarioRunner::cmdCall(const Line& line) {
    if (!arity(line, 4, 5, "call TARGET COMPONENT METHOD [ARG]")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[1]);
    if (!hit) return failLine(line.number, "call: " + hit.error());
    const std::string& typeName = line.words[2].text;
    Checked<ComponentHandle> handle = componentOf(world_, *hit, typeName);
    if (!handle) return failLine(line.number, "call " + word(line, 1) + ": " + handle.error());
    Component& c = *handle->get();
    // A method registered with and without an argument: the one the line's words call for.
    const MethodInfo* method = c.type().findMethod(line.words[3].text);
    // Replaces the match by name with the overload that fits the line: with a method registered
    // both ways, five words choose the one with an argument, four the one without. When none fits,
    // the result of findMethod stays, so the checks below can say that it takes or needs an
    // argument instead of calling the method unknown.
    for (const MethodInfo& m : c.type().methods) {
        if (m.name == line.words[3].text && (m.arg != ArgKind::None) == (line.words.size() == 5)) {
            method = &m;
            break;
        }
    }
    const std::string called = typeName + "." + line.words[3].text;
    if (method == nullptr) return failLine(line.number, "call: " + typeName + " has no method " + quoteText(line.words[3].text));
    MethodArg arg;
    if (method->arg == ArgKind::None && line.words.size() == 5)
        return failLine(line.number, "call: " + called + " takes no argument");
    if (method->arg != ArgKind::None) {
        if (line.words.size() == 4)
            return failLine(line.number, "call: " + called + " needs an argument (" + argKindName(method->arg) + ")");
        Checked<MethodArg> given = parseArg(world_, method->arg, line.words[4]);
        if (!given) return failLine(line.number, "call " + called + ": " + given.error());
        arg = *given;
    }
    // Counted before the call, so that an error logged earlier can neither fail this line nor be
    // quoted as its reason.
    const std::size_t errorsBefore = world_.log().errors().size();
    // A missing reference inside the method is the game's own convention (the handler stops, one
    // log line says where); other errors mean the call itself went wrong.
    if (!world_.callMethod(c, method->name, arg) && world_.log().errors().size() > errorsBefore)
        failLine(line.number, "call " + called + " failed: " + world_.log().errors().back());
}

void ScenarioRunner::cmdSet(const Line& line) {
    // An unquoted `static` selects the form for static fields, so a target of that name has to be
    // written in quotes.
    if (line.words.size() >= 2 && !line.words[1].hasQuotes && line.words[1].text == "static") {
        if (!arity(line, 4, 7, "set static CLASS.FIELD VALUE")) return;
        Checked<const StaticInfo*> info = findStatic(world_.types(), line.words[2]);
        if (!info) return failLine(line.number, "set: " + info.error());
        const StaticInfo& s = **info;
        // arity allowed one to four value words; the field's type narrows that to an exact count.
        // A type of three words needs 3 + 3 = 6 words here, and 4 + 3 = 7 in the component form
        // below.
        const std::size_t n = wordsFor(s.type);
        if (line.words.size() != 3 + n)
            return failLine(line.number, "usage: set static CLASS.FIELD VALUE (" + describeFieldType(s.type) + ")");
        Checked<FieldValue> value = parseValue(world_, s.type, std::span<const Token>(line.words).subspan(3, n));
        if (!value) return failLine(line.number, "set static " + line.words[2].text + ": " + value.error());
        // Words that parse can still be refused by the setter, so its result is checked as well.
        if (!s.set(*value))
            return failLine(line.number,
                            "set static " + line.words[2].text + ": the value does not fit " + describeFieldType(s.type));
        return;
    }
    if (!arity(line, 5, 8, "set TARGET COMPONENT FIELD VALUE | set static CLASS.FIELD VALUE")) return;
    Checked<TargetHit> hit = findTarget(world_, line.words[1]);
    if (!hit) return failLine(line.number, "set: " + hit.error());
    const std::string& typeName = line.words[2].text;
    Checked<ComponentHandle> handle = componentOf(world_, *hit, typeName);
    if (!handle) return failLine(line.number, "set " + word(line, 1) + ": " + handle.error());
    Component& c = *handle->get();
    Checked<FieldName> field = parseFieldName(line.words[3]);
    if (!field) return failLine(line.number, "set: " + field.error());
    const std::string what = typeName + "." + field->written();
    if (field->index) return failLine(line.number, "set " + what + ": a scenario sets whole fields, not array elements");

    const FieldInfo* info = c.type().findField(field->name);
    // Here `enabled` is the component's own switch, set through setEnabled. A type that registers
    // a field called enabled gets that field instead, since findField is asked first.
    if (info == nullptr && field->name == "enabled") {
        if (!arity(line, 5, 5, "set TARGET COMPONENT enabled true|false")) return;
        Checked<FieldValue> value =
            parseValue(world_, FieldType(FieldKind::Bool), std::span<const Token>(line.words).subspan(4, 1));
        if (!value) return failLine(line.number, "set " + what + ": " + value.error());
        c.setEnabled(*value->as<bool>());
        return;
    }
    if (info == nullptr) return failLine(line.number, "set: " + typeName + " has no field " + quoteText(field->name));
    // Testing info->set here is what allows the call at the end of the method to go without a
    // check of its own.
    if (!info->editable || !info->set)
        return failLine(line.number, "set " + what + ": it is working state, which a scenario may read but not set");
    // The exact count makes subspan(4, n) valid: with too few words the span would reach past the
    // end of the list.
    const std::size_t n = wordsFor(info->type);
    if (line.words.size() != 4 + n)
        return failLine(line.number, "usage: set TARGET COMPONENT FIELD VALUE (" + what + " is " +
                                         describeFieldType(info->type, typeName) + ")");
    Checked<FieldValue> value = parseValue(world_, info->type, std::span<const Token>(line.words).subspan(4, n));
    if (!value) return failLine(line.number, "set " + what + ": " + value.error());
    if (!info->set(c, *value))
        return failLine(line.number, "set " + what + ": the value does not fit " + describeFieldType(info->type, typeName));
}

void ScenarioRunner::cmdSetting(const Line& line) {
    if (!arity(line, 3, 3, "setting KEY VALUE")) return;
    // The store is an optional service, looked up for each line; a run without one fails the line
    // instead of dropping the value silently.
    SettingsStore* store = world_.services().find<SettingsStore>();
    if (store == nullptr) return failLine(line.number, "setting: this run has no settings store");
    const std::string& key = line.words[1].text;
    if (key.empty()) return failLine(line.number, "setting: the key is empty");
    Checked<int> value = parseInt(line.words[2]);
    if (!value) return failLine(line.number, "setting " + quoteText(key) + ": " + value.error());
    store->setInt(key, *value);
}

void ScenarioRunner::cmdScreenshot(const Line& line) {
    if (!arity(line, 2, 2, "screenshot FILE")) return;
    const std::filesystem::path file(line.words[1].text);
    // The path is checked before the callback is tested, so a bad file name is reported as such in
    // a headless run too.
    if (Checked<void> allowed = checkScreenshotPath(file); !allowed)
        return failLine(line.number, "screenshot " + word(line, 1) + ": " + allowed.error());
    if (!options_.screenshot) return failLine(line.number, "screenshot needs an offscreen or windowed run; this one is headless");
    if (Checked<void> taken = options_.screenshot(file); !taken)
        failLine(line.number, "screenshot " + word(line, 1) + ": " + taken.error());
}

}  // namespace iron
