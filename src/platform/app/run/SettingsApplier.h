#pragma once
// Puts the player's settings (PlayerSettings) into effect: the mixer's volumes and the input's
// key translation at once, the renderer's quality before it draws its first frame and whenever a
// setting changes, and full screen through the window the run has (if any).

#include <functional>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "platform/core/EngineRegistry.h"
#include "platform/render/ResolutionGovernor.h"

namespace iron {

class PlayerSettings;
class SettingsStore;
class Renderer;

class SettingsApplier : public System {
public:
    // The root object that shows the frame rate.
    static constexpr std::string_view kFrameRateObject = "FrameRate";

    explicit SettingsApplier(std::shared_ptr<PlayerSettings> settings);

    // Called with the full-screen setting when it changes (and once at the first frame); a run
    // without a window leaves it empty.
    void setFullscreenHandler(std::function<void(bool)> handler);

    // Applies what changed since the last call.
    void applyNow(World& world);

    void frameEnd(World& world) override;
    // The renderer may come after the world (a rendered run adds it): before it draws, it gets
    // the quality, so the first frame is drawn as the settings say.
    void render(World& world, const Viewport& viewport) override;

    // What the renderer took (it may clamp): -1 until a renderer was there.
    int appliedShadowMapSize() const { return shadowMapSize_; }
    float appliedRenderScale() const { return renderScale_; }

    // The frame rate shown while "show frame rate" is on: pictures drawn per second of wall
    // clock over the last second (0 before a second has passed or without a renderer).
    int framesPerSecond() const { return fps_; }

    // Lets automatic quality measure the machine and hold the frame rate by the render scale
    // (off unless set: offscreen runs and tests draw the same pictures on any machine, High at
    // full size). A window's run and the browser's turn it on.
    void setMeasuresMachine(bool on) { measures_ = on; }
    // Forgets when the last picture was shown: the time to the next one is no frame's (a pause
    // the run made on purpose).
    void restartFrameTiming() { lastPicture_ = -1.0; }
    // The render scale automatic quality holds the frame with, stepped by the frame intervals.
    const ResolutionGovernor& governor() const { return governor_; }

    // With automatic quality: the lit full-screen pass the machine was measured with, in ms per
    // million pixels (the pick follows the window's size from it); 0 until measured. Measured
    // once, at the second picture a renderer draws, so the first one is not held up.
    double litPassMsPerMegapixel() const { return litPassMsPerMegapixel_; }

private:
    void applyQuality(World& world);
    void pickAutomaticQuality(World& world, const Viewport& viewport);
    void showFrameRate(World& world);
    void placeFrameRate(World& world, const ObjectRef& label);

    std::shared_ptr<PlayerSettings> settings_;
    int shadowMapSize_ = -1;
    float renderScale_ = -1.0f;
    std::function<void(bool)> fullscreen_;
    int applied_ = -1;
    int renderApplied_ = -1;
    const Renderer* renderer_ = nullptr;
    bool backdropApplied_ = false;  // the Low level applied for a menu's backdrop (BackdropView)
    int fullscreenApplied_ = -1;
    int fps_ = 0;
    glm::vec2 placedFor_{-1.0f};  // the screen size the counter was placed for
    int sincePlaced_ = 0;
    int rendersInSecond_ = 0;
    double secondStarted_ = -1.0;
    double litPassMsPerMegapixel_ = 0.0;
    int picturesSeen_ = 0;
    int loggedPick_ = -1;
    bool measures_ = false;
    ResolutionGovernor governor_;
    int governedLevel_ = -1;  // the automatic pick the governor started from
    double lastPicture_ = -1.0;
};

// Reads the player's settings from `store` (which keeps their changes), provides them as a world service
// and installs the applier, which applies the sound and input settings at once. WorldBuilder
// calls this for every world it builds, after the mixer.
SettingsApplier& installPlayerSettings(World& world, std::shared_ptr<SettingsStore> store);

}  // namespace iron
