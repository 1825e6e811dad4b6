#include "platform/app/run/SettingsApplier.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>

#include "platform/app/run/RenderSystems.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/GccStringQuirk.h"
#include "platform/core/World.h"
#include "platform/render/BackdropView.h"
#include "platform/settings/AutomaticQuality.h"
#include "platform/settings/PlayerSettings.h"
#include "platform/ui/Image.h"
#include "platform/ui/LabelContrast.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

namespace iron {

SettingsApplier::SettingsApplier(std::shared_ptr<PlayerSettings> settings) : settings_(std::move(settings)) {}

void SettingsApplier::setFullscreenHandler(std::function<void(bool)> handler) {
    fullscreen_ = std::move(handler);
    fullscreenApplied_ = -1;
}

void SettingsApplier::applyNow(World& world) {
    const PlayerSettings& s = *settings_;
    applyQuality(world);
    if (fullscreen_ && fullscreenApplied_ != s.get(setting::kFullscreen)) {
        fullscreenApplied_ = s.get(setting::kFullscreen);
        fullscreen_(fullscreenApplied_ != 0);
    }
    if (applied_ == s.revision()) return;
    applied_ = s.revision();
    if (auto* mixer = world.findSystem<AudioMixer>()) {
        mixer->setGains(static_cast<float>(s.get(setting::kMasterVolume)) / 100.0f,
                        static_cast<float>(s.get(setting::kMusicVolume)) / 100.0f,
                        static_cast<float>(s.get(setting::kEffectsVolume)) / 100.0f);
    }
    world.input().setTranslation(s.controls().keyTranslation(), s.controls().buttonTranslation());
    if (auto* labels = world.services().find<LabelStyle>()) labels->highContrast = s.get(setting::kHighContrast) != 0;
    if (auto* scale = world.services().find<InterfaceScale>()) scale->factor = static_cast<float>(s.get(setting::kUiScale)) / 100.0f;
}

void SettingsApplier::frameEnd(World& world) {
    applyNow(world);
    showFrameRate(world);
}

void SettingsApplier::render(World& world, const Viewport& viewport) {
    const bool automatic = measures_ && settings_->automaticQuality();
    if (automatic) pickAutomaticQuality(world, viewport);
    applyNow(world);
    // Pictures a second, as the player sees them: counted against the wall clock.
    const double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    // The time from the last picture to this one holds the frame rate by the render scale; a
    // long pause (a scene loading, the window hidden) says nothing about the frame.
    const double interval = lastPicture_ < 0.0 ? -1.0 : (now - lastPicture_) * 1000.0;
    lastPicture_ = now;
    // A menu's backdrop keeps the Low level's scale: the governor holds the play view.
    if (automatic && !backdropApplied_ && interval > 0.0 && interval < 250.0) {
        if (auto* scene = world.services().find<SceneRenderSystem>()) {
            const float scale = governor_.frame(interval);
            if (scale != scene->renderer().renderScale()) {
                scene->renderer().setRenderScale(scale);
                renderScale_ = scene->renderer().renderScale();
            }
        }
    }
    if (secondStarted_ < 0.0) secondStarted_ = now;
    ++rendersInSecond_;
    if (now - secondStarted_ >= 1.0) {
        fps_ = static_cast<int>(std::lround(rendersInSecond_ / (now - secondStarted_)));
        rendersInSecond_ = 0;
        secondStarted_ = now;
    }
}

// A label under the level's timer (or wherever it covers nothing), made in each scene while the
// setting is on.
void SettingsApplier::showFrameRate(World& world) {
    const bool on = settings_->get(setting::kShowFrameRate) != 0;
    IRON_GCC_STRING_QUIRK_BEGIN
    ObjectRef label = world.findByPath("/" + std::string(kFrameRateObject));
    IRON_GCC_STRING_QUIRK_END
    if (!on) {
        if (label) world.destroyNow(label);
        return;
    }
    if (!label) {
        placedFor_ = glm::vec2(-1.0f);  // a new scene's label: placed in its first frame
        label = world.createObject(std::string(kFrameRateObject));
        RectTransform& r = *label->addComponent<RectTransform>();
        r.anchorMin = r.anchorMax = {0.5f, 0.0f};
        r.pivot = {0.5f, 0.0f};
        r.anchoredPosition = {0.0f, 76.0f};
        r.sizeDelta = {160.0f, 30.0f};
        Text& t = *label->addComponent<Text>();
        t.fontSize = 22;
        t.alignment = TextAlignment::MiddleCenter;
        t.wrap = false;
        t.color = {1.0f, 1.0f, 0.4f, 1.0f};
    }
    if (Ref<Text> t = label->getComponent<Text>()) t->text = std::to_string(fps_) + " fps";
    // The screen under it changes (a dialog opens, the scale grows): look for a free place again
    // twice a second.
    if (placedFor_ != world.input().screenSize() || ++sincePlaced_ >= 30) {
        placedFor_ = world.input().screenSize();
        sincePlaced_ = 0;
        placeFrameRate(world, label);
    }
}

namespace {

bool overlaps(const UiRect& a, const UiRect& b) {
    return a.position.x < b.max().x && b.position.x < a.max().x && a.position.y < b.max().y && b.position.y < a.max().y;
}

// Whether an element draws something a label could cover: a text, or an image that is not a
// screen's background (more than half the screen); a clear image counts too, as it keeps the
// place of an ad that may show there.
bool drawsOn(const UiElement& e, glm::vec2 screen) {
    const SceneObject* o = e.object.get();
    if (o == nullptr) return false;
    for (const Ref<Text>& t : o->getComponents<Text>()) {
        if (t->enabled() && !t->text.empty()) return true;
    }
    for (const Ref<Image>& i : o->getComponents<Image>()) {
        if (i->enabled() && e.rect.size.x * e.rect.size.y < 0.5f * screen.x * screen.y) return true;
    }
    return false;
}

}  // namespace

// The counter goes under the level's timer where that is free, else into the first free corner
// or edge, so it never lies over a title, a tab or a button; where nothing is free it stays at
// the first place.
void SettingsApplier::placeFrameRate(World& world, const ObjectRef& label) {
    struct Spot {
        glm::vec2 anchor, pivot, at;
    };
    static const Spot spots[] = {
        {{0.5f, 0.0f}, {0.5f, 0.0f}, {0.0f, 76.0f}}, {{1.0f, 1.0f}, {1.0f, 1.0f}, {-4.0f, -4.0f}},
        {{0.0f, 1.0f}, {0.0f, 1.0f}, {4.0f, -4.0f}}, {{1.0f, 0.0f}, {1.0f, 0.0f}, {-4.0f, 4.0f}},
        {{0.0f, 0.0f}, {0.0f, 0.0f}, {4.0f, 4.0f}},  {{0.5f, 1.0f}, {0.5f, 1.0f}, {0.0f, -4.0f}},
        {{1.0f, 0.5f}, {1.0f, 0.5f}, {-4.0f, 0.0f}}, {{0.0f, 0.5f}, {0.0f, 0.5f}, {4.0f, 0.0f}},
    };
    RectTransform& r = *label->getComponent<RectTransform>();
    const glm::vec2 screen = world.input().screenSize();
    for (const Spot& spot : spots) {
        r.anchorMin = r.anchorMax = spot.anchor;
        r.pivot = spot.pivot;
        r.anchoredPosition = spot.at;
        const std::vector<UiElement> elements = layoutUi(world, screen);
        const auto self = std::find_if(elements.begin(), elements.end(), [&](const UiElement& e) { return e.object == label; });
        if (self == elements.end()) return;
        const bool free = std::none_of(elements.begin(), elements.end(), [&](const UiElement& e) {
            return e.object != label && drawsOn(e, screen) && overlaps(e.rect, self->rect);
        });
        if (free) return;
    }
    r.anchorMin = r.anchorMax = spots[0].anchor;
    r.pivot = spots[0].pivot;
    r.anchoredPosition = spots[0].at;
}

void SettingsApplier::pickAutomaticQuality(World& world, const Viewport& viewport) {
    auto* scene = world.services().find<SceneRenderSystem>();
    if (scene == nullptr || viewport.width <= 0 || viewport.height <= 0) return;
    const glm::ivec2 size(viewport.width, viewport.height);
    const double megapixels = static_cast<double>(size.x) * static_cast<double>(size.y) / 1.0e6;
    if (litPassMsPerMegapixel_ <= 0.0) {
        if (++picturesSeen_ < 2) return;
        litPassMsPerMegapixel_ = std::max(scene->renderer().timeLitPass(size), 1.0e-3) / megapixels;
    }
    const int pick = pickQuality(litPassMsPerMegapixel_ * megapixels, size);
    if (pick != loggedPick_) {
        loggedPick_ = pick;
        char line[200];
        std::snprintf(line, sizeof line, "quality: automatic picks %s (one lit full-screen pass: %.2f ms at %dx%d)",
                      std::string(PlayerSettings::quality(pick).name).c_str(), litPassMsPerMegapixel_ * megapixels, size.x, size.y);
        world.log().info(line);
    }
    settings_->setAutomaticPick(pick);
}

void SettingsApplier::applyQuality(World& world) {
    auto* scene = world.services().find<SceneRenderSystem>();
    if (scene == nullptr) return;
    Renderer& renderer = scene->renderer();
    const bool backdrop = backdropShown(world);
    if (renderApplied_ == settings_->revision() && renderer_ == &renderer && backdropApplied_ == backdrop) return;
    renderApplied_ = settings_->revision();
    renderer_ = &renderer;
    backdropApplied_ = backdrop;
    const QualityLevel& q = backdrop ? PlayerSettings::quality(0)
                                     : PlayerSettings::quality(measures_ ? settings_->effectiveQuality() : settings_->get(setting::kQuality));
    renderer.setShadowMapSize(q.shadowMapSize);
    if (backdrop) {
        renderer.setRenderScale(q.renderScale);
    } else if (measures_ && settings_->automaticQuality()) {
        // The governor starts at the pick's scale, on its own steps, and holds the frame from there.
        if (governedLevel_ != settings_->automaticPick()) {
            governedLevel_ = settings_->automaticPick();
            governor_.reset(q.renderScale);
        }
        renderer.setRenderScale(governor_.scale());
    } else {
        governedLevel_ = -1;
        renderer.setRenderScale(q.renderScale);
    }
    shadowMapSize_ = renderer.shadowMapSize();
    renderScale_ = renderer.renderScale();
}

SettingsApplier& installPlayerSettings(World& world, std::shared_ptr<SettingsStore> store) {
    auto settings = std::make_shared<PlayerSettings>(std::move(store), world.log());
    world.services().provide<PlayerSettings>(settings);
    world.services().provide<LabelStyle>(std::make_shared<LabelStyle>());
    world.services().provide<InterfaceScale>(std::make_shared<InterfaceScale>());
    auto applier = std::make_shared<SettingsApplier>(settings);
    SettingsApplier& ref = *applier;
    world.addSystem(applier);
    ref.applyNow(world);
    return ref;
}

}  // namespace iron
