#include "game/demo/DemoPilot.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/Input.h"
#include "platform/core/MathConventions.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiLayout.h"

namespace ironshift {

namespace {

// What the pilot presses when it sees it, best first: the level's own dialogs, then the way
// through the menus to the first open level. Buttons are known by the method they call, so
// the pilot does not depend on where a screen puts them.
const char* const kPressOrder[] = {
    "StartMission", "PlayGame",    "Btn_Next",    "Btn_Resume",  "Btn_Restart", "Play",        "Mode_Selection",
    "ChangeScene",  "OnBtnLevel1", "OnBtnLevel2", "OnBtnLevel3", "OnBtnLevel4", "OnBtnLevel5",
};

constexpr const char* kFireMethod = "onfire";

// Every enabled, interactable button on an active object.
std::vector<iron::Ref<iron::Button>> liveButtons(const iron::World& world) {
    std::vector<iron::Ref<iron::Button>> out;
    std::vector<const iron::SceneObject*> stack;
    for (const iron::ObjectRef& root : world.roots()) {
        if (const iron::SceneObject* o = root.get()) stack.push_back(o);
    }
    while (!stack.empty()) {
        const iron::SceneObject* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy()) continue;
        for (const iron::Ref<iron::Button>& b : o->getComponents<iron::Button>()) {
            if (b->enabled() && b->interactable) out.push_back(b);
        }
        for (const iron::ObjectRef& child : o->transform().children()) {
            if (const iron::SceneObject* c = child.get()) stack.push_back(c);
        }
    }
    return out;
}

bool calls(const iron::Button& button, std::string_view method) {
    return std::any_of(button.onClick.begin(), button.onClick.end(),
                       [&](const iron::MethodBinding& b) { return b.method == method; });
}

// A whole-number working value of a component by its registered name, or `otherwise`.
int readInt(const iron::Component& c, const std::string& name, int otherwise) {
    const iron::FieldInfo* f = c.type().findField(name);
    if (f == nullptr) return otherwise;
    const iron::FieldValue v = f->get(c);
    const int* i = v.as<int>();
    return i != nullptr ? *i : otherwise;
}

// Where an object stands in the hierarchy, as the sibling indexes from its root down: earlier
// places are drawn first.
std::vector<std::size_t> hierarchyPlace(const iron::World& world, const iron::SceneObject& object) {
    std::vector<std::size_t> place;
    const iron::SceneObject* o = &object;
    while (o != nullptr) {
        const iron::ObjectRef parent = o->transform().parent();
        const auto& siblings = parent ? parent->transform().children() : world.roots();
        const auto at = std::find_if(siblings.begin(), siblings.end(), [&](const iron::ObjectRef& r) { return r.get() == o; });
        place.insert(place.begin(), static_cast<std::size_t>(at - siblings.begin()));
        o = parent.get();
    }
    return place;
}

bool isHouseAd(const iron::SceneObject& o) { return o.name().starts_with("HouseAd "); }

// The close button of a house ad drawn over `button`'s middle (an interstitial covers the whole
// screen), which a player's tap would meet before the button; null when nothing covers it.
iron::Ref<iron::Button> adOver(iron::World& world, const iron::Button& button) {
    const std::vector<iron::UiElement> drawn = iron::layoutUi(world, world.input().screenSize());
    std::size_t at = drawn.size();
    for (std::size_t i = 0; i < drawn.size(); ++i) {
        if (drawn[i].object.get() == &button.object()) at = i;
    }
    if (at == drawn.size()) return {};
    const glm::vec2 middle = drawn[at].rect.center();
    // Later elements are drawn over earlier ones.
    for (std::size_t i = drawn.size(); i-- > at + 1;) {
        const iron::SceneObject* o = drawn[i].object.get();
        if (o == nullptr || !isHouseAd(*o) || !drawn[i].rect.contains(middle)) continue;
        for (const iron::ObjectRef& child : o->transform().children()) {
            const iron::SceneObject* c = child.get();
            if (c == nullptr || c->name() != "Close" || !c->activeInHierarchy()) continue;
            if (iron::Ref<iron::Button> close = c->getComponent<iron::Button>(); close && close->enabled() && close->interactable) return close;
        }
    }
    return {};
}

void pressNextFrame(iron::World& world, const iron::Ref<iron::Button>& button) {
    world.queueInputAction([button] {
        if (iron::Button* b = button.get()) b->press();
    });
}

}  // namespace

void DemoPilot::frameEnd(iron::World& world) {
    if (!inControl_) return;
    if (playerTookOver(world)) {
        handBack(world);
        return;
    }
    ++frame_;
    const std::string scene = world.activeSceneName();
    if (scene != scene_) {
        scene_ = scene;
        nextPress_ = frame_ + menuPause;  // let each new screen show itself first
    }
    if (frame_ >= nextPress_ && !waitingOnLastPress() && pressDialogOrMenuButton(world)) {
        nextPress_ = frame_ + menuPause;
        return;
    }
    pilotLevel(world);
}

bool DemoPilot::playerTookOver(iron::World& world) const {
    const iron::InputState& input = world.input();
    for (int k = 1; k < static_cast<int>(iron::Key::Count); ++k) {
        if (input.keyDown(static_cast<iron::Key>(k))) return true;
    }
    for (const iron::Touch& t : input.touches()) {
        if (t.phase == iron::Touch::Phase::Began) return true;
    }
    return glm::length(input.leftStick()) > 0.3f || glm::length(input.rightStick()) > 0.3f;
}

void DemoPilot::handBack(iron::World& world) {
    inControl_ = false;
    if (const iron::Ref<iron::TouchJoystick> stick = iron::TouchJoystick::find(world, "playerjoystick")) stick->release();
    world.log().info("Demo: the player has taken over");
}

bool DemoPilot::waitingOnLastPress() const {
    // A button that stays on screen after its press (a level button, while the level loads) has
    // started something that takes a while: pressing on would undo it or start it again.
    const iron::Button* last = lastPressed_.get();
    return last != nullptr && last->object().activeInHierarchy() && frame_ - lastPressFrame_ < pressPatience;
}

bool DemoPilot::pressDialogOrMenuButton(iron::World& world) {
    const std::vector<iron::Ref<iron::Button>> buttons = liveButtons(world);
    for (const char* method : kPressOrder) {
        // Of several buttons for one method (the four modes), the first on screen: Day.
        std::vector<iron::Ref<iron::Button>> matching;
        for (const iron::Ref<iron::Button>& b : buttons) {
            if (calls(*b, method)) matching.push_back(b);
        }
        std::stable_sort(matching.begin(), matching.end(), [&](const iron::Ref<iron::Button>& a, const iron::Ref<iron::Button>& b) {
            return hierarchyPlace(world, a->object()) < hierarchyPlace(world, b->object());
        });
        for (const iron::Ref<iron::Button>& b : matching) {
            if (closeAdOver(world, *b)) return true;
            pressNextFrame(world, b);
            lastPressed_ = b;
            lastPressFrame_ = frame_;
            ++presses_;
            world.log().info(std::string("Demo: presses ") + method + " in " + scene_);
            return true;
        }
    }
    return false;
}

bool DemoPilot::closeAdOver(iron::World& world, const iron::Button& button) {
    const iron::Ref<iron::Button> close = adOver(world, button);
    if (!close) return false;
    pressNextFrame(world, close);
    ++adsClosed_;
    world.log().info("Demo: closes the ad over " + button.object().name() + " in " + scene_);
    return true;
}

void DemoPilot::pilotLevel(iron::World& world) {
    const iron::ObjectRef controls = world.findWithTag("controls");
    const iron::SceneObject* controlsObject = controls.get();
    if (controlsObject == nullptr) return;
    const iron::Ref<RoboTransformControler_KR38> player = controlsObject->getComponent<RoboTransformControler_KR38>();
    const iron::Ref<iron::TouchJoystick> stick = iron::TouchJoystick::find(world, "playerjoystick");
    if (!player || !stick) return;
    const iron::SceneObject* form = player->getcurrent_objplayer().get();
    if (form == nullptr || world.time().timeScale == 0.0f) {
        stick->release();
        return;
    }

    // The nearest target of a kind the level still needs (both, when the counts are not known).
    constexpr int kUnknown = std::numeric_limits<int>::max();
    bool needCars = RoboTransformControler_KR38::carshitcount < readInt(*player, "totalcarhit", kUnknown);
    bool needTrucks = RoboTransformControler_KR38::Monsterhitcount < readInt(*player, "Totalmonsterhit", kUnknown);
    if (!needCars && !needTrucks) needCars = needTrucks = true;  // done: keep the show going till the check
    const glm::vec3 at = form->transform().position();
    const iron::SceneObject* target = nullptr;
    float best = std::numeric_limits<float>::max();
    for (const auto& [tag, needed] : {std::pair{"TrafficCar", needCars}, std::pair{"tank", needTrucks}}) {
        if (!needed) continue;
        for (const iron::ObjectRef& o : world.findAllWithTag(tag)) {
            const float d = glm::distance(o->transform().position(), at);
            if (d < best) best = d, target = o.get();
        }
    }
    if (target == nullptr) {
        stick->release();
        return;
    }

    glm::vec3 to = target->transform().position() - at;
    to.y = 0.0f;
    const glm::vec3 forward = form->transform().forward();
    const float heading = glm::degrees(std::atan2(forward.x, forward.z));
    const float bearing = glm::degrees(std::atan2(to.x, to.z));
    const float off = iron::deltaAngle(heading, bearing);
    const float distance = glm::length(to);
    const float turn = std::clamp(off / 30.0f, -1.0f, 1.0f);
    const float walk = distance > standOff && std::abs(off) < 45.0f ? 1.0f : 0.0f;
    stick->setAxes({turn, walk});

    if (std::abs(off) <= fireCone && frame_ >= nextShot_) {
        for (const iron::Ref<iron::Button>& b : liveButtons(world)) {
            if (!calls(*b, kFireMethod)) continue;
            if (closeAdOver(world, *b)) break;
            pressNextFrame(world, b);
            ++shots_;
            nextShot_ = frame_ + firePause;
            break;
        }
    }
}

void startDemo(iron::World& world) {
    world.addSystem(std::make_shared<DemoPilot>());
    world.log().info("Demo: the game plays itself; any key or touch takes over");
}

}  // namespace ironshift
