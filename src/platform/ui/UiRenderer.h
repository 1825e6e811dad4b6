#pragma once
// Draws the widgets with Dear ImGui's draw lists and font atlas (OpenGL underneath): the world's
// overlay pass (lock-on markers, labels: what belongs to the play view) first, then the widget
// tree in hierarchy order over it, then the newest notice of the NoticeBoard over everything. It needs a current OpenGL 3.3 core (or
// GLES 3.0) context for its whole life, and owns the one ImGui context of the program.
//
//     UiRenderer ui(world.log(), {.spriteFolder = assetDir / "sprites"});
//     ... each frame, after the 3D scene:
//     ui.render(world, drawableSize);

#include <filesystem>
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "platform/render/GlslVersion.h"

namespace iron {

class Log;
class World;

struct UiRendererSettings {
    // A free font from Debian's fonts-dejavu-core; when it cannot be read the renderer says so
    // once and falls back to ImGui's small built-in font.
    std::filesystem::path fontFile = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
    // Where `<sprite name>.png` files live; empty: only textures given with setTexture.
    std::filesystem::path spriteFolder;
    // The shaders' version line: "#version 330 core" on desktops, "#version 300 es" in the browser.
    std::string glslVersion = kGlslVersionLine;
};

class UiRenderer {
public:
    explicit UiRenderer(Log& log, UiRendererSettings settings = {});
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    // Draws the world's widgets, overlay and notice into the bound framebuffer of `pixels` size,
    // laid out as the hit tests lay them out for that screen size.
    void render(World& world, glm::ivec2 pixels);
    // Shows an OpenGL texture wherever a widget or the overlay names `sprite` (the minimap's view).
    // The texture stays the caller's; a texture of 0 forgets the name. A texture GL rendered into
    // keeps its bottom row first: `bottomRowFirst` shows it the right way up.
    void setTexture(const std::string& sprite, unsigned glTexture, glm::ivec2 size, bool bottomRowFirst = false);
    // Whether the font file was read (false: the built-in fallback is in use).
    bool fontLoaded() const;

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace iron
