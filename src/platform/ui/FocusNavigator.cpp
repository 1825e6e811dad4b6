#include "platform/ui/FocusNavigator.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/input/KeyBinding.h"
#include "platform/ui/Button.h"
#include "platform/ui/FocusScope.h"

namespace iron {

namespace {

Ref<FocusScope> scopeOn(const SceneObject& o) {
    for (const Ref<FocusScope>& s : o.getComponents<FocusScope>()) {
        if (s->enabled()) return s;
    }
    return {};
}

bool pressable(const SceneObject& o) {
    for (const Ref<Button>& b : o.getComponents<Button>()) {
        if (b->enabled() && b->interactable) return true;
    }
    return false;
}

bool inside(const ObjectRef& o, const ObjectRef& scope) {
    for (ObjectRef p = o; p; p = p->transform().parent()) {
        if (p == scope) return true;
    }
    return false;
}

enum class Move { None, Up, Down, Left, Right, Next, Previous };

// The control nearest `from` in the direction of `move`: ahead of it along that axis, the
// distance across the axis counting double, so the focus goes straight on before it turns.
std::size_t nearest(const std::vector<UiElement>& controls, std::size_t from, Move move) {
    const glm::vec2 at = controls[from].rect.center();
    const glm::vec2 dir = move == Move::Up ? glm::vec2(0, -1) : move == Move::Down ? glm::vec2(0, 1) : move == Move::Left ? glm::vec2(-1, 0) : glm::vec2(1, 0);
    std::size_t best = from;
    float bestScore = std::numeric_limits<float>::max();
    for (std::size_t i = 0; i < controls.size(); ++i) {
        if (i == from) continue;
        const glm::vec2 d = controls[i].rect.center() - at;
        const float ahead = glm::dot(d, dir);
        if (ahead <= 1.0f) continue;
        const float across = std::abs(glm::dot(d, glm::vec2(dir.y, dir.x)));
        const float score = ahead + 2.0f * across;
        if (score < bestScore) bestScore = score, best = i;
    }
    return best;
}

}  // namespace

FocusNavigator* FocusNavigator::find(const World& world) { return world.services().find<FocusNavigator>(); }

void FocusNavigator::inputPhase(World& world) {
    InputState& input = world.input();
    for (const Touch& t : input.touches()) {
        if (t.phase == Touch::Phase::Began) ringShown_ = false;
    }
    const bool anyKey = input.rawKeyDown() || input.rawButtonDown();
    if (anyKey) ringShown_ = true;

    // The topmost scope drawn, and its pressable buttons in the layout's order.
    const std::vector<UiElement> elements = layoutUi(world, input.screenSize());
    Ref<FocusScope> scope;
    std::size_t scopeAt = 0;
    for (std::size_t i = elements.size(); i-- > 0;) {
        if (const SceneObject* o = elements[i].object.get()) {
            if ((scope = scopeOn(*o))) {
                scopeAt = i;
                break;
            }
        }
    }
    ownScope_ = {};
    if (!scope) {
        scope_ = {};
        focused_ = {};
        return;
    }
    if (scope->ownKeys) {
        scope_ = scope->objectRef();
        ownScope_ = scope;
        focused_ = scope->focused;
        return;
    }
    std::vector<UiElement> controls;
    for (std::size_t i = scopeAt; i < elements.size(); ++i) {
        const SceneObject* o = elements[i].object.get();
        if (o != nullptr && pressable(*o) && inside(elements[i].object, scope->objectRef())) controls.push_back(elements[i]);
    }
    const auto indexOf = [&](const ObjectRef& o) {
        const auto it = std::find_if(controls.begin(), controls.end(), [&](const UiElement& e) { return e.object == o; });
        return it == controls.end() ? std::optional<std::size_t>() : std::optional<std::size_t>(it - controls.begin());
    };
    // A scope that has just come up focuses its first control; a focus that went away (its
    // button hidden or made non-interactable) goes back there too.
    // Until the player moves it, the focus waits on the scope's first control (a screen may make
    // it pressable a frame after it shows).
    // A scope uncovered again (a dialog closed over it) gets back the focus it had.
    if (scope_ != scope->objectRef()) {
        if (scope_ && moved_) remembered_.emplace_back(scope_, focused_);
        scope_ = scope->objectRef();
        moved_ = false;
        const auto r = std::find_if(remembered_.begin(), remembered_.end(), [&](const auto& kv) { return kv.first == scope_; });
        if (r != remembered_.end()) {
            if (indexOf(r->second)) focused_ = r->second, moved_ = true;
            remembered_.erase(r);
        }
        std::erase_if(remembered_, [](const auto& kv) { return !kv.first; });
    }
    if (!indexOf(focused_) || (!moved_ && focused_ != scope->first)) {
        const auto first = indexOf(scope->first);
        focused_ = first ? scope->first : controls.empty() ? ObjectRef{} : controls.front().object;
    }

    const KeyBindings* bindings = world.services().find<KeyBindings>();
    const auto keyFree = [&](Key k) { return input.keyDown(k) && (bindings == nullptr || !bindings->took(k)); };
    const auto padFree = [&](GamepadButton b) { return input.buttonDown(b) && (bindings == nullptr || !bindings->took(b)); };
    using B = GamepadButton;

    if (input.backPressed() && scope->back) {
        const SceneObject* back = scope->back.get();
        if (const Ref<Button> button = back != nullptr ? back->getComponent<Button>() : Ref<Button>{}) {
            input.takeBack();  // the screen under the ad must not go back as well
            world.dispatch(*button, "focus back", [&] { button->press(); });
            return;
        }
    }
    if (controls.empty()) return;

    Move move = Move::None;
    if (keyFree(Key::Up) || padFree(B::DpadUp) || padFree(B::StickUp)) move = Move::Up;
    else if (keyFree(Key::Down) || padFree(B::DpadDown) || padFree(B::StickDown)) move = Move::Down;
    else if (keyFree(Key::Left) || padFree(B::DpadLeft) || padFree(B::StickLeft)) move = Move::Left;
    else if (keyFree(Key::Right) || padFree(B::DpadRight) || padFree(B::StickRight)) move = Move::Right;
    else if (keyFree(Key::Tab)) move = input.keyHeld(Key::LeftShift) ? Move::Previous : Move::Next;
    if (move != Move::None) {
        const std::size_t at = *indexOf(focused_);
        const std::size_t n = controls.size();
        const std::size_t to = move == Move::Next ? (at + 1) % n : move == Move::Previous ? (at + n - 1) % n : nearest(controls, at, move);
        focused_ = controls[to].object;
        moved_ = true;
        return;
    }
    if (keyFree(Key::Enter) || (scope->spacePresses && keyFree(Key::Space)) || padFree(B::A)) {
        const SceneObject* o = focused_.get();
        if (const Ref<Button> button = o != nullptr ? o->getComponent<Button>() : Ref<Button>{}) {
            world.dispatch(*button, "focus press", [&] { button->press(); });
        }
    }
}

// A screen that moves its own focus does so in its frame handler, after this input phase: its
// focus is read as it stands.
ObjectRef FocusNavigator::focused() const {
    const FocusScope* own = ownScope_.get();
    return own != nullptr ? own->focused : focused_;
}

std::optional<UiElement> FocusNavigator::ringAround(const std::vector<UiElement>& elements) const {
    const ObjectRef focus = focused();
    if (!ringShown_ || !focus) return std::nullopt;
    for (const UiElement& e : elements) {
        if (e.object == focus) return e;
    }
    return std::nullopt;
}

}  // namespace iron
