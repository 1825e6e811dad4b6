/*
 * Carries the player's settings into the renderer, the window, the audio mixer and the input. It
 * runs as a render system, so a change takes effect at the next render, and it remembers what it
 * last applied so that an unchanged frame costs only a few comparisons.
 */
#include "platform/app/SettingsApplier.h"

#include "platform/app/RenderSystems.h"
#include "platform/audio/AudioMixer.h"
#include "platform/core/World.h"
#include "platform/settings/PlayerSettings.h"

namespace iron {

SettingsApplier::SettingsApplier(std::shared_ptr<PlayerSettings> settings) : settings_(std::move(settings)) {}

void SettingsApplier::setFullscreenHandler(std::function<void(bool)> handler) {
    fullscreen_ = std::move(handler);
    // Forgets the last value, so the next applyNow calls the new handler even if the setting has
    // not changed.
    fullscreenApplied_ = -1;
}

void SettingsApplier::applyNow(World& world) {
    const PlayerSettings& s = *settings_;
    // Comes before the revision check below because quality has its own guard, which must also
    // notice a new renderer while the settings stand still.
    applyQuality(world);
    if (fullscreen_ && fullscreenApplied_ != s.get(setting::kFullscreen)) {
        // Stored before the call, so a handler that leads back into applyNow is not called again
        // for the same value.
        fullscreenApplied_ = s.get(setting::kFullscreen);
        fullscreen_(fullscreenApplied_ != 0);
    }
    if (applied_ == s.revision()) return;
    applied_ = s.revision();
    if (auto* mixer = world.findSystem<AudioMixer>()) {
        // Volumes are kept as percentages and the mixer takes fractions: 80 becomes 0.8.
        mixer->setGains(static_cast<float>(s.get(setting::kMasterVolume)) / 100.0f,
                        static_cast<float>(s.get(setting::kMusicVolume)) / 100.0f,
                        static_cast<float>(s.get(setting::kEffectsVolume)) / 100.0f);
    }
    world.input().setTranslation(s.controls().keyTranslation(), s.controls().buttonTranslation());
}

void SettingsApplier::render(World& world, const Viewport&) { applyNow(world); }

void SettingsApplier::applyQuality(World& world) {
    auto* scene = world.engine().find<SceneRenderSystem>();
    if (scene == nullptr) return;
    Renderer& renderer = scene->renderer();
    if (renderApplied_ == settings_->revision() && renderer_ == &renderer) return;
    renderApplied_ = settings_->revision();
    renderer_ = &renderer;
    const QualityLevel& q = PlayerSettings::quality(settings_->get(setting::kQuality));
    renderer.setShadowMapSize(q.shadowMapSize);
    renderer.setRenderScale(q.renderScale);
    // Read back from the renderer rather than copied from the quality level, so these fields hold
    // what it reports.
    shadowMapSize_ = renderer.shadowMapSize();
    renderScale_ = renderer.renderScale();
}

SettingsApplier& installPlayerSettings(World& world, std::shared_ptr<SettingsStore> store) {
    auto settings = std::make_shared<PlayerSettings>(std::move(store), world.log());
    world.services().provide<PlayerSettings>(settings);
    auto applier = std::make_shared<SettingsApplier>(settings);
    SettingsApplier& ref = *applier;
    world.addSystem(applier);
    // Applied at once, so the settings are in force before the first render.
    ref.applyNow(world);
    return ref;
}

}  // namespace iron
