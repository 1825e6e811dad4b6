#pragma once
// Turning laid-out widgets into ImGui draw-list shapes. Private to the widget renderer.

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/Overlay.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiLayout.h"

struct ImDrawList;

namespace iron {

class SpriteTextures;
class UiFonts;

struct UiPaint {
    ImDrawList& list;
    UiFonts& fonts;
    SpriteTextures& sprites;
    double now;  // unscaled seconds, for the short tint of a pressed button
    bool highContrast = false;  // widgets' labels on plates of their own (LabelContrast.h)
};

// Every widget of every element, in order.
void paintWidgets(UiPaint& paint, const std::vector<UiElement>& elements);

struct TextStyle {
    float pixels;
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool wrap = true;
    bool rich = true;
    glm::vec4 color{1.0f};
    bool shadow = false;  // a dark copy one pixel down and right, for labels over the 3D view
    glm::vec4 plate{0.0f};  // drawn behind the lines when not transparent
};
// Text laid out in a rect.
void paintText(UiPaint& paint, const UiRect& rect, std::string_view text, const TextStyle& style);
// The extent of text laid out in a rect `maxWidth` wide.
glm::vec2 measureText(UiPaint& paint, std::string_view text, const TextStyle& style, float maxWidth);

// The overlay pass drawn on a draw list.
class DrawListOverlay : public Overlay {
public:
    // `brightScene`: labels on dark plates, for a bright scene behind them (snow).
    DrawListOverlay(UiPaint& paint, glm::vec2 screen, bool brightScene = false) : paint_(paint), screen_(screen), brightScene_(brightScene) {}
    void drawTexture(glm::vec2 topLeft, glm::vec2 size, const Sprite& sprite) override;
    void drawLabel(glm::vec2 topLeft, glm::vec2 size, std::string_view text) override;
    glm::vec2 screenSize() const override { return screen_; }
    glm::vec2 textureSize(const Sprite& sprite) const override;

private:
    UiPaint& paint_;
    glm::vec2 screen_;
    bool brightScene_ = false;
};

}  // namespace iron
