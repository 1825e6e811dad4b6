/*
 * Each frame turns the player's hit points into a percentage for PlayerHealth and into colours for
 * the bar. onFrame compares the points with those of the frame before, and a drop starts a
 * countdown that paint reads through flashing(). Points must therefore be compared before they are
 * stored, and the countdown updated before painting.
 */
#include "game/combat/HealthBar.h"

#include <algorithm>

#include "game/combat/DamageManager.h"
#include "game/combat/PlayerHealth.h"
#include "game/player/RoboTransformControler_KR38.h"
#include "platform/core/World.h"
#include "platform/ui/LabelContrast.h"

namespace ironshift {

namespace {

// The bar's look: a dark translucent track under a green fill, both opaque in high contrast; a
// hit turns the track red and the fill white for a moment.
constexpr glm::vec4 kTrack{0.0f, 0.0f, 0.0f, 0.55f};
constexpr glm::vec4 kTrackContrast{0.0f, 0.0f, 0.0f, 1.0f};
constexpr glm::vec4 kFill{0.33f, 0.85f, 0.42f, 0.95f};
constexpr glm::vec4 kFillContrast{0.45f, 1.0f, 0.45f, 1.0f};
constexpr glm::vec4 kFlashTrack{0.85f, 0.1f, 0.1f, 0.95f};
constexpr glm::vec4 kFlashFill{1.0f, 1.0f, 1.0f, 1.0f};

// Gives -1 for a form that is missing, inactive or without enabled hit points. HP driven below 0
// by a hit comes back as it is, so callers test for >= 0 and skip it too.
int pointsOf(const iron::SceneObject* form) {
    if (form == nullptr || !form->activeInHierarchy()) return -1;
    const iron::Ref<DamageManager> points = form->getComponent<DamageManager>();
    return points && points->enabled() ? points->HP : -1;
}

}  // namespace

int HealthBar::playerPoints(iron::World& world) {
    if (const iron::Ref<RoboTransformControler_KR38> controls = world.findObjectOfType<RoboTransformControler_KR38>()) {
        if (const int points = pointsOf(controls->getcurrent_objplayer().get()); points >= 0) return points;
    }
    // Reached when the controller is absent or its current form has no usable points; the first
    // tagged form with 0 or more wins.
    for (const iron::ObjectRef& ref : world.findAllWithTag("Player")) {
        if (const int points = pointsOf(world.get(ref)); points >= 0) return points;
    }
    return 0;
}

void HealthBar::onStart() {
    lastPoints_ = -1;
    flashLeft_ = 0.0f;
}

void HealthBar::onFrame() {
    if (bar) bar->setActive(shownWith && shownWith->activeInHierarchy());
    const int points = std::max(playerPoints(world()), 0);
    // The -1 from onStart keeps the first frame from flashing. A fall from 2000 to 1900 sets 0.35,
    // and this same frame's time is then taken off; a rise never flashes.
    if (lastPoints_ >= 0 && points < lastPoints_) flashLeft_ = flashSeconds;
    lastPoints_ = points;
    // Dialogs stop game time; a flash that began before one still ends.
    flashLeft_ = std::max(flashLeft_ - time().unscaledDeltaTime, 0.0f);
    // With 2000 starting points, 1500 left gives 75.
    if (health) health->currentHealth = 100.0f * static_cast<float>(points) / static_cast<float>(DamageManager::kPlayerPoints);
    const iron::LabelStyle* style = world().services().find<iron::LabelStyle>();
    paint(style != nullptr && style->highContrast);
}

// A flash overrides both the normal and the high-contrast colours.
void HealthBar::paint(bool highContrast) {
    const bool lit = flashing();
    if (track) track->color = lit ? kFlashTrack : highContrast ? kTrackContrast : kTrack;
    if (health && health->healthProgress) health->healthProgress->color = lit ? kFlashFill : highContrast ? kFillContrast : kFill;
}

void HealthBar::describe(iron::TypeBuilder<HealthBar>& t) {
    t.name("HealthBar")
        .field("health", &HealthBar::health)
        .field("bar", &HealthBar::bar)
        .field("track", &HealthBar::track)
        .field("shownWith", &HealthBar::shownWith)
        .field("flashSeconds", &HealthBar::flashSeconds)
        .state("lastPoints", &HealthBar::lastPoints_)
        .state("flashLeft", &HealthBar::flashLeft_)
        .computed("flashing", [](const HealthBar& b) { return b.flashing(); });
}

}  // namespace ironshift
