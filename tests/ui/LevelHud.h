#pragma once
// The shipped level scene with its game types, loaded and played for a moment, and what its
// canvas lays out at a window size: the widgets drawn, their rects, and which of them overlap or
// leave the screen.

#include <string>
#include <vector>

#include "game/state/GlobalScripts.h"
#include "platform/packages/TouchJoystick.h"
#include "platform/scene/SceneLoader.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"
#include "support/HeadlessGameTest.h"

namespace uitest {

using namespace iron;

// The two windows the HUD must read well at: a desktop and a small phone.
inline const glm::vec2 kDesktop{1280.0f, 720.0f};
inline const glm::vec2 kSmallPhone{800.0f, 480.0f};

// An element that shows something (a panel, a label with text, a control).
inline bool drawn(const UiElement& e) {
    const SceneObject& o = *e.object;
    if (const Ref<Text> t = o.getComponent<Text>(); t && t->enabled() && !t->text.empty()) return true;
    if (const Ref<Image> i = o.getComponent<Image>(); i && i->enabled()) return true;
    return o.getComponent<Button>() || o.getComponent<HoldButton>();
}

inline bool isAncestor(const ObjectRef& a, const ObjectRef& b) {
    for (ObjectRef p = b->transform().parent(); p; p = p->transform().parent()) {
        if (p == a) return true;
    }
    return false;
}

// Where an object sits in the scene, for messages.
inline std::string pathOf(const ObjectRef& o) {
    std::string path;
    for (ObjectRef p = o; p; p = p->transform().parent()) path = "/" + p->name() + path;
    return path;
}

inline bool contains(const UiRect& outer, const UiRect& inner) {
    return inner.position.x >= outer.position.x - 0.5f && inner.position.y >= outer.position.y - 0.5f &&
           inner.max().x <= outer.max().x + 0.5f && inner.max().y <= outer.max().y + 0.5f;
}

// A panel behind other widgets: an image that neither labels nor takes presses.
inline bool backdrop(const UiElement& e) {
    const SceneObject& o = *e.object;
    return o.getComponent<Image>() && !o.getComponent<Text>() && !o.getComponent<Button>() && !o.getComponent<HoldButton>();
}

inline bool overlap(const UiRect& a, const UiRect& b) {
    const glm::vec2 lo = glm::max(a.position, b.position), hi = glm::min(a.max(), b.max());
    return hi.x - lo.x > 0.5f && hi.y - lo.y > 0.5f;  // touching edges is not overlapping
}

class LevelHudTest : public testsupport::HeadlessGameTest {
protected:
    explicit LevelHudTest(int levelIndex = 0) {
        EXPECT_TRUE(loader->loadBuildOrder(world.log()));
        world.setSceneSource(loader);
        ironshift::GlobalScripts::CurrLevelIndex = levelIndex;
        EXPECT_TRUE(world.loadSceneNow("The City 1"));
        frames(90);
        // The player starts the mission from its dialog, as in a real run.
        if (const ObjectRef start = at("/Canvas/DialogMission/StartButton"); start && start->activeInHierarchy()) {
            EXPECT_TRUE(start->getComponent<Button>()->press());
            frames(60);
        }
        EXPECT_TRUE(world.log().errors().empty()) << world.log().errors().front();
    }
    ObjectRef at(const std::string& path) { return world.findByPath(path); }

    // The drawn elements at a window size, below `under` when given.
    std::vector<UiElement> shown(glm::vec2 screen, const ObjectRef& under = {}) {
        std::vector<UiElement> out;
        for (const UiElement& e : layoutUi(world, screen)) {
            if (drawn(e) && (!under || e.object == under || isAncestor(under, e.object))) out.push_back(e);
        }
        return out;
    }
    // "a overlaps b" for every pair of drawn elements that overlap, unless one holds the other in
    // the hierarchy or the first is a plain backdrop wholly under the second.
    static std::vector<std::string> overlaps(const std::vector<UiElement>& elements) {
        std::vector<std::string> out;
        for (std::size_t i = 0; i < elements.size(); ++i) {
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                const UiElement &a = elements[i], &b = elements[j];
                if (isAncestor(a.object, b.object) || isAncestor(b.object, a.object)) continue;
                if (backdrop(a) && contains(a.rect, b.rect)) continue;
                if (overlap(a.rect, b.rect)) out.push_back(pathOf(a.object) + " overlaps " + pathOf(b.object));
            }
        }
        return out;
    }
    // Elements that reach past the screen's edge, or past the rect of the element holding them.
    static std::vector<std::string> outside(const std::vector<UiElement>& elements, glm::vec2 screen) {
        std::vector<std::string> out;
        const UiRect whole{{0, 0}, screen};
        for (const UiElement& e : elements) {
            if (!contains(whole, e.rect)) out.push_back(pathOf(e.object) + " leaves the screen");
            for (const UiElement& holder : elements) {
                if (holder.object == e.object->transform().parent() && !contains(holder.rect, e.rect)) {
                    out.push_back(pathOf(e.object) + " leaves " + pathOf(holder.object));
                }
            }
        }
        return out;
    }

    std::shared_ptr<SceneLoader> loader = std::make_shared<SceneLoader>(registry, IRONSHIFT_ASSET_DIR);
};

}  // namespace uitest
