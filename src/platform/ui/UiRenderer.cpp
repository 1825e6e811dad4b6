#include "platform/ui/UiRenderer.h"

#include <imgui.h>
#include <imgui_impl_opengl3.h>

#include <algorithm>

#include "platform/core/World.h"
#include "platform/ui/FocusNavigator.h"
#include "platform/ui/IconLabel.h"
#include "platform/ui/LabelContrast.h"
#include "platform/ui/NoticeBoard.h"
#include "platform/ui/SpriteTextures.h"
#include "platform/ui/UiFonts.h"
#include "platform/ui/UiGlDrawer.h"
#include "platform/ui/UiPainter.h"

namespace iron {

struct UiRenderer::Impl {
    Impl(Log& log, const UiRendererSettings& settings)
        : context(ImGui::CreateContext()), fonts(makeFonts(settings, log)), sprites(settings.spriteFolder, log), drawer() {
        ImGui_ImplOpenGL3_Init(settings.glslVersion.c_str());
    }
    ~Impl() {
        ImGui_ImplOpenGL3_Shutdown();
        ImGui::DestroyContext(context);
    }
    UiFonts makeFonts(const UiRendererSettings& settings, Log& log) {
        ImGuiIO& io = ImGui::GetIO();
        io.IniFilename = nullptr;  // the game keeps no window layout
        io.LogFilename = nullptr;
        return UiFonts(settings.fontFile, log);
    }

    ImGuiContext* context;
    UiFonts fonts;
    SpriteTextures sprites;
    UiGlDrawer drawer;  // draws the lists (ImGui's backend keeps the font texture)
};

UiRenderer::UiRenderer(Log& log, UiRendererSettings settings) : impl_(std::make_unique<Impl>(log, settings)) {}

// Defined here because unique_ptr needs the complete Impl to delete it.
UiRenderer::~UiRenderer() = default;

bool UiRenderer::fontLoaded() const { return impl_->fonts.loaded(); }

void UiRenderer::setPicture(const std::string& sprite, std::shared_ptr<const MinimapPicture> picture) {
    SpriteTexture t;
    if (picture) {
        t.id = picture->layerTexture;
        t.size = glm::ivec2(picture->pixels);
        t.opaque = true;  // the layer and the marks cover every pixel they draw
        t.picture = std::move(picture);
    }
    impl_->sprites.setExternal(sprite, std::move(t));
}

void UiRenderer::setTexture(const std::string& sprite, unsigned glTexture, glm::ivec2 size, bool bottomRowFirst) {
    impl_->sprites.setExternal(sprite, {glTexture, size, bottomRowFirst, false, nullptr});
}

namespace {

// The newest notice, in a dark box centred near the top.
void paintNotice(UiPaint& paint, glm::vec2 screen, const std::string& message) {
    const float scale = std::max(screen.y / 720.0f, 0.5f);
    const float pad = 14.0f * scale;
    const TextStyle style{26.0f * scale, TextAlignment::UpperCenter, true, false, glm::vec4(1.0f), false};
    const float width = std::min(screen.x * 0.9f, 900.0f * scale) - 2.0f * pad;
    const glm::vec2 text = measureText(paint, message, style, width);
    const glm::vec2 box = text + 2.0f * pad;
    const glm::vec2 at{(screen.x - box.x) * 0.5f, 24.0f * scale};
    paint.list.PushTextureID(reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(kSolidTexture)));
    paint.list.AddRectFilled({at.x, at.y}, {at.x + box.x, at.y + box.y}, IM_COL32(20, 20, 24, 220), 8.0f * scale);
    paint.list.PopTextureID();
    paintText(paint, {at + glm::vec2(pad), text}, message, style);
}

// The focus ring: a band just outside the control with a dark edge round it, so it reads on any
// background; high contrast draws it white on black and wider.
void paintFocusRing(ImDrawList& list, const UiElement& e, bool highContrast) {
    const float s = std::max(e.scale, 0.5f);
    const float band = (highContrast ? 6.0f : 4.0f) * s, edge = (highContrast ? 3.0f : 2.0f) * s;
    const ImU32 colour = highContrast ? IM_COL32(255, 255, 255, 255) : IM_COL32(255, 214, 26, 255);
    const ImU32 dark = IM_COL32(0, 0, 0, 255);
    const glm::vec2 a = e.rect.position, b = e.rect.max();
    const auto ring = [&](float out, float width, ImU32 c) {
        const float m = out + width * 0.5f;
        // Round as the control's face is, so the ring hugs it.
        list.AddRect({a.x - m, a.y - m}, {b.x + m, b.y + m}, c, faceRadius(e.rect.size, s) + m, 0, width);
    };
    ring(band, edge, dark);
    ring(0.0f, band, colour);
}

}  // namespace

void UiRenderer::render(World& world, glm::ivec2 pixels) {
    if (pixels.x <= 0 || pixels.y <= 0) return;  // a minimised window
    ImGui::SetCurrentContext(impl_->context);
    ImGuiIO& io = ImGui::GetIO();
    const glm::vec2 screen(pixels);
    io.DisplaySize = ImVec2(screen.x, screen.y);
    io.DeltaTime = std::max(world.time().unscaledDeltaTime, 1.0f / 1000.0f);
    ImGui_ImplOpenGL3_NewFrame();
    // The font atlas is on the GPU from the first frame on: its pixels need not stay in memory
    // too (a few MB; a later rebuild of the atlas makes them again).
    if (io.Fonts->TexPixelsAlpha8 != nullptr || io.Fonts->TexPixelsRGBA32 != nullptr) io.Fonts->ClearTexData();
    ImGui::NewFrame();

    // Three layers, bottom to top. The overlay pass draws what is anchored in the play view (lock-on
    // markers, the stick), so it lies under every widget: the HUD's dialogs, panels and ads cover
    // it as they cover the 3D view. The notice is the one thing over everything.
    const LabelStyle* labels = world.services().find<LabelStyle>();
    UiPaint play{*ImGui::GetBackgroundDrawList(), impl_->fonts, impl_->sprites, world.time().unscaledTime};
    DrawListOverlay overlay(play, screen, labels != nullptr && labels->brightScene);
    world.drawOverlay(overlay);

    UiPaint widgets{*ImGui::GetBackgroundDrawList(), impl_->fonts, impl_->sprites, world.time().unscaledTime,
                    labels != nullptr && labels->highContrast};
    const std::vector<UiElement> elements = layoutUi(world, screen);
    paintWidgets(widgets, elements);
    if (const FocusNavigator* focus = FocusNavigator::find(world)) {
        if (const auto ring = focus->ringAround(elements)) paintFocusRing(widgets.list, *ring, widgets.highContrast);
    }

    UiPaint top{*ImGui::GetForegroundDrawList(), impl_->fonts, impl_->sprites, world.time().unscaledTime};
    if (NoticeBoard* board = world.services().find<NoticeBoard>()) {
        board->advance(world.time().unscaledDeltaTime);
        if (const auto message = board->current()) paintNotice(top, screen, *message);
    }

    ImGui::Render();
    const SpriteTextures& sprites = impl_->sprites;
    impl_->drawer.draw(*ImGui::GetDrawData(), [&sprites](unsigned id) { return sprites.opaque(id); });
}

}  // namespace iron
