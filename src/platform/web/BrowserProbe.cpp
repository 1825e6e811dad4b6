#include "platform/web/BrowserProbe.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <cstdio>
#include <string>

#include "platform/core/World.h"
#include "platform/render/gl/GlContext.h"
#include "platform/storage/SettingsStore.h"
#include "platform/ui/UiLayout.h"
#include "platform/web/BrowserFrameLoop.h"

namespace iron {

namespace {
struct ProbedRun {
    World* world = nullptr;
    GlContext* context = nullptr;
    const BrowserFrameLoop* loop = nullptr;
    std::string answer;  // the last answer, alive until the next call
};
ProbedRun& probed() {
    static ProbedRun run;
    return run;
}
}  // namespace

void setProbedRun(World* world, GlContext* context, const BrowserFrameLoop* loop) {
    probed().world = world;
    probed().context = context;
    probed().loop = loop;
}

}  // namespace iron

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* ironshift_probe_scene() {
    iron::ProbedRun& run = iron::probed();
    run.answer = run.world != nullptr ? run.world->activeSceneName() : std::string();
    return run.answer.c_str();
}

EMSCRIPTEN_KEEPALIVE int ironshift_probe_frames() {
    const iron::ProbedRun& run = iron::probed();
    return run.loop != nullptr ? run.loop->frames() : -1;
}

// A saved setting's value (0 when never set, -1 without a settings store).
EMSCRIPTEN_KEEPALIVE int ironshift_probe_setting(const char* key) {
    const iron::ProbedRun& run = iron::probed();
    iron::SettingsStore* store = run.world != nullptr ? run.world->services().find<iron::SettingsStore>() : nullptr;
    return store != nullptr && key != nullptr ? store->getInt(key) : -1;
}

// "x y width height" of the object at `path` in CSS pixels of the page, when it is on screen this
// frame; "" when it is not (inactive, or not in the scene).
EMSCRIPTEN_KEEPALIVE const char* ironshift_probe_rect(const char* path) {
    iron::ProbedRun& run = iron::probed();
    run.answer.clear();
    if (run.world == nullptr || run.context == nullptr || path == nullptr) return run.answer.c_str();
    const iron::ObjectRef target = run.world->findByPath(path);
    if (!target) return run.answer.c_str();
    const glm::ivec2 drawable = run.context->drawableSize();
    double cssW = 0, cssH = 0;
    emscripten_get_element_css_size("#canvas", &cssW, &cssH);
    const float toCss = drawable.x > 0 ? static_cast<float>(cssW) / static_cast<float>(drawable.x) : 1.0f;
    for (const iron::UiElement& e : iron::layoutUi(*run.world, glm::vec2(drawable))) {
        if (e.object != target) continue;
        char text[96];
        std::snprintf(text, sizeof text, "%.1f %.1f %.1f %.1f", e.rect.position.x * toCss, e.rect.position.y * toCss,
                      e.rect.size.x * toCss, e.rect.size.y * toCss);
        run.answer = text;
        break;
    }
    return run.answer.c_str();
}

}  // extern "C"
