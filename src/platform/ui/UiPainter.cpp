#include "platform/ui/UiPainter.h"

#include <imgui.h>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <numbers>

#include "platform/ui/Button.h"
#include "platform/ui/IconLabel.h"
#include "platform/ui/Image.h"
#include "platform/ui/LabelContrast.h"
#include "platform/ui/Slider.h"
#include "platform/ui/SpriteTextures.h"
#include "platform/ui/TextLayout.h"
#include "platform/ui/UiGlDrawer.h"
#include "platform/ui/UiFonts.h"

namespace iron {

namespace {

// Button::press only records a moment, so the pressed colour is held this long to be visible.
constexpr double kPressedTintSeconds = 0.15;

ImVec2 iv(glm::vec2 v) { return {v.x, v.y}; }
ImU32 color32(glm::vec4 c) {
    c = glm::clamp(c, glm::vec4(0.0f), glm::vec4(1.0f));
    return ImGui::ColorConvertFloat4ToU32(ImVec4(c.r, c.g, c.b, c.a));
}
ImTextureID textureId(unsigned id) { return reinterpret_cast<ImTextureID>(static_cast<std::uintptr_t>(id)); }

// Shapes of one colour drawn while it lives: the widget drawer shades them without reading a texture.
class SolidShapes {
public:
    explicit SolidShapes(ImDrawList& list) : list_(list) { list_.PushTextureID(textureId(kSolidTexture)); }
    ~SolidShapes() { list_.PopTextureID(); }
    SolidShapes(const SolidShapes&) = delete;
    SolidShapes& operator=(const SolidShapes&) = delete;

private:
    ImDrawList& list_;
};

// How the object's control looks now: its tint, and whether it reads as pressed (just tapped, or
// held). Objects that are no control are untinted and never pressed.
struct ControlLook {
    glm::vec4 tint{1.0f};
    bool control = false;
    bool pressed = false;
};

ControlLook lookOf(const SceneObject& o, double now) {
    for (const Ref<Button>& b : o.getComponents<Button>()) {
        if (!b->enabled()) continue;
        if (!b->interactable) return {b->disabledColor, true, false};
        const double at = b->lastPressTime();
        const bool pressed = at >= 0.0 && now - at < kPressedTintSeconds;
        return {pressed ? b->pressedColor : b->normalColor, true, pressed};
    }
    for (const Ref<HoldButton>& b : o.getComponents<HoldButton>()) {
        if (!b->enabled()) continue;
        if (!b->interactable) return {b->disabledColor, true, false};
        return {b->held() ? b->pressedColor : b->normalColor, true, b->held()};
    }
    return {};
}

// A raised control stands on a soft shadow; pressed, it sinks onto it: the face moves down by
// the shadow's depth and the shadow is gone.
float pressDepth(float scale) { return std::max(1.0f, 3.0f * scale); }

// A control's rounded panel over lo..hi, raised or pressed; returns how far the face moved.
glm::vec2 paintPanel(ImDrawList& list, glm::vec2 lo, glm::vec2 hi, glm::vec4 colour, float radius, float scale, bool pressed) {
    const SolidShapes solid(list);
    const float depth = pressDepth(scale);
    const glm::vec2 shift = pressed ? glm::vec2(0.0f, depth) : glm::vec2(0.0f);
    if (!pressed && colour.a > 0.5f) list.AddRectFilled(iv(lo + glm::vec2(0.0f, depth)), iv(hi + glm::vec2(0.0f, depth)), IM_COL32(0, 0, 0, 90), radius);
    list.AddRectFilled(iv(lo + shift), iv(hi + shift), color32(colour), radius);
    // A light top edge gives the face its rise.
    if (colour.a > 0.5f) {
        const glm::vec4 rim = glm::vec4(glm::mix(glm::vec3(colour), glm::vec3(1.0f), 0.35f), colour.a * (pressed ? 0.35f : 0.8f));
        list.AddRect(iv(lo + shift), iv(hi + shift), color32(rim), radius, 0, std::max(1.0f, 1.5f * scale));
    }
    return shift;
}

// A pie from the top, clockwise, `fill` of the way round, reaching the rect's edges.
void paintRadial(ImDrawList& list, const UiRect& r, float fill, ImU32 col, const SpriteTexture& tex) {
    const bool textured = tex.id != 0;
    // One wedge for every five degrees: a fill of 0.25 gives 18 wedges over 90 degrees. Tiny fills
    // still get two.
    const int steps = std::max(2, static_cast<int>(std::ceil(72.0f * fill)));
    const glm::vec2 c = r.center(), half = r.size * 0.5f;
    // Without a picture, the vertices sample the font atlas's white pixel, so the plain vertex
    // colour comes out.
    const ImVec2 white = ImGui::GetFontTexUvWhitePixel();
    auto uv = [&](glm::vec2 p) { return textured ? iv(tex.uv((p - r.position) / glm::max(r.size, glm::vec2(1e-6f)))) : white; };
    // The counts must match what is written below: the centre and steps + 1 rim points, then three
    // indices for each wedge.
    list.PrimReserve(steps * 3, steps + 2);
    // Read after the reserve, which can restart the vertex numbering, and before the first vertex
    // write, which advances it.
    const ImDrawIdx base = static_cast<ImDrawIdx>(list._VtxCurrentIdx);
    list.PrimWriteVtx(iv(c), uv(c), col);
    for (int i = 0; i <= steps; ++i) {
        // Screen y grows downward, so -pi/2 points up and growing angles run clockwise. A fill of
        // 0.25 ends at angle 0, pointing right.
        const float a = -std::numbers::pi_v<float> / 2.0f + 2.0f * std::numbers::pi_v<float> * fill * float(i) / float(steps);
        const glm::vec2 d{std::cos(a), std::sin(a)};
        // Distance from the centre to the nearer edge along `d`. With half sizes 50 and 30 at 45
        // degrees the candidates are 70.7 and 42.4, so the point is 30 right and 30 down. FLT_MAX
        // rules out an edge that runs parallel to the ray.
        const float t = std::min(std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : FLT_MAX,
                                 std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : FLT_MAX);
        const glm::vec2 p = c + d * t;
        list.PrimWriteVtx(iv(p), uv(p), col);
    }
    for (int i = 0; i < steps; ++i) {
        list.PrimWriteIdx(base);
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 1));
        list.PrimWriteIdx(static_cast<ImDrawIdx>(base + i + 2));
    }
}

// The minimap's picture over lo..hi: the background, the piece of the city layer it shows (one
// textured quad, cut where the layer ends), then the moving things' outlines, low to high.
void paintPicture(ImDrawList& list, glm::vec2 lo, glm::vec2 hi, const MinimapPicture& picture, glm::vec4 tint) {
    const glm::vec2 size = hi - lo;
    list.PushClipRect(iv(lo), iv(hi), true);
    {
        const SolidShapes solid(list);
        list.AddRectFilled(iv(lo), iv(hi), color32(glm::vec4(picture.background, 1.0f) * tint));
    }
    if (picture.layerTexture != 0) {
        // The picture's points (0..1 from its top left) that the layer covers.
        const glm::vec2 uv0 = picture.layerTopLeft, uv1 = picture.layerBottomRight, d = uv1 - uv0;
        auto pointOf = [&](glm::vec2 uv) { return (uv - uv0) / d; };
        const glm::vec2 a = pointOf({0.0f, 0.0f}), b = pointOf({1.0f, 1.0f});
        const glm::vec2 p0 = glm::clamp(glm::min(a, b), glm::vec2(0.0f), glm::vec2(1.0f));
        const glm::vec2 p1 = glm::clamp(glm::max(a, b), glm::vec2(0.0f), glm::vec2(1.0f));
        if (p1.x > p0.x && p1.y > p0.y) {
            list.AddImage(textureId(picture.layerTexture), iv(lo + p0 * size), iv(lo + p1 * size), iv(uv0 + p0 * d), iv(uv0 + p1 * d), color32(tint));
        }
    }
    if (!picture.marks.empty()) {
        const SolidShapes solid(list);
        // Hard edges, as the texels of the layer under them: no see-through fringe to blend.
        const ImDrawListFlags flags = list.Flags;
        list.Flags &= ~ImDrawListFlags_AntiAliasedFill;
        std::vector<ImVec2> points;
        for (const MinimapMark& m : picture.marks) {
            points.clear();
            for (const glm::vec2& p : m.outline) points.push_back(iv(lo + p * size));
            list.AddConvexPolyFilled(points.data(), static_cast<int>(points.size()), color32(glm::vec4(m.color, 1.0f) * tint));
        }
        list.Flags = flags;
    }
    list.PopClipRect();
}

// Returns how far a control's face moved down (pressed), for its label to follow.
glm::vec2 paintImage(UiPaint& paint, const UiRect& rect, const Image& image, const ControlLook& look, float scale) {
    const glm::vec4 tint = look.tint;
    const ImU32 col = color32(image.color * tint);
    const SpriteTexture tex = image.sprite ? paint.sprites.get(image.sprite.name) : SpriteTexture{};
    const float fill = image.fillMethod == FillMethod::None ? 1.0f : std::clamp(image.fillAmount, 0.0f, 1.0f);
    if (fill <= 0.0f || rect.size.x <= 0.0f || rect.size.y <= 0.0f) return {};
    if (tex.picture) {
        paintPicture(paint.list, rect.position, rect.max(), *tex.picture, image.color * tint);
        return {};
    }
    // A control's plain panel is its face: rounded, raised, and sunk while pressed.
    if (look.control && tex.id == 0 && image.fillMethod == FillMethod::None) {
        // A control that cannot be pressed is dimmed, not faded: over the live view behind the
        // menus a see-through card would show the city through its label.
        glm::vec4 face = image.color * tint;
        face = glm::vec4(glm::vec3(face) * (0.4f + 0.6f * tint.a), image.color.a);
        return paintPanel(paint.list, rect.position, rect.max(), face, faceRadius(rect.size, scale), scale, look.pressed);
    }

    if (image.fillMethod == FillMethod::Radial && fill < 1.0f) {
        paint.list.PushTextureID(textureId(tex.id != 0 ? tex.id : kSolidTexture));
        paintRadial(paint.list, rect, fill, col, tex);
        paint.list.PopTextureID();
        return {};
    }
    glm::vec2 lo = rect.position, hi = rect.max(), uv0{0.0f}, uv1{1.0f};
    if (image.fillMethod == FillMethod::Horizontal) {
        hi.x = lo.x + rect.size.x * fill;
        uv1.x = fill;
    } else if (image.fillMethod == FillMethod::Vertical) {
        lo.y = hi.y - rect.size.y * fill;
        uv0.y = 1.0f - fill;
    }
    if (tex.id != 0 && image.crop && image.fillMethod == FillMethod::None && tex.size.x > 0 && tex.size.y > 0) {
        // The middle of the picture at the rect's aspect.
        const float picture = static_cast<float>(tex.size.x) / static_cast<float>(tex.size.y), box = rect.size.x / rect.size.y;
        const glm::vec2 keep = picture > box ? glm::vec2(box / picture, 1.0f) : glm::vec2(1.0f, picture / box);
        uv0 = (1.0f - keep) * 0.5f;
        uv1 = uv0 + keep;
    }
    if (tex.id != 0) {
        // A round control's sprite sinks a little while pressed, as a panel does.
        const glm::vec2 shift = look.pressed ? glm::vec2(0.0f, pressDepth(scale)) : glm::vec2(0.0f);
        paint.list.AddImage(textureId(tex.id), iv(lo + shift), iv(hi + shift), iv(tex.uv(uv0)), iv(tex.uv(uv1)), col);
        return shift;
    }
    const SolidShapes solid(paint.list);
    paint.list.AddRectFilled(iv(lo), iv(hi), col);
    return {};
}

void paintSlider(UiPaint& paint, const UiRect& rect, const Slider& slider, glm::vec4 tint) {
    const float n = slider.normalizedValue();
    const float round = rect.size.y * 0.5f;
    const SolidShapes solid(paint.list);
    paint.list.AddRectFilled(iv(rect.position), iv(rect.max()), color32(slider.backgroundColor * tint), round);
    if (n > 0.0f) {
        const glm::vec2 fillMax{rect.position.x + rect.size.x * n, rect.max().y};
        paint.list.AddRectFilled(iv(rect.position), iv(fillMax), color32(slider.fillColor * tint), round);
    }
    if (slider.showHandle) {
        const glm::vec2 at{rect.position.x + rect.size.x * n, rect.center().y};
        paint.list.AddCircleFilled(iv(at), rect.size.y * 0.75f, color32(slider.handleColor * tint));
    }
}

}  // namespace

namespace {

TextBlock layout(UiPaint& paint, std::string_view text, const TextStyle& style, glm::vec2 size) {
    // Uses the same font choice and pixel size as the drawing in paintText, so the computed widths
    // match the drawn glyphs.
    const MeasureText measure = [&](std::string_view s, float pixels) {
        return paint.fonts.pick(pixels)->CalcTextSizeA(pixels, FLT_MAX, 0.0f, s.data(), s.data() + s.size()).x;
    };
    return layoutText(parseRichText(text, style.pixels, style.rich), size, style.alignment, style.wrap, measure);
}

}  // namespace

glm::vec2 measureText(UiPaint& paint, std::string_view text, const TextStyle& style, float maxWidth) {
    return layout(paint, text, style, {maxWidth, 0.0f}).size;
}

void paintText(UiPaint& paint, const UiRect& rect, std::string_view text, const TextStyle& style) {
    if (text.empty() || !(style.pixels > 0.0f)) return;
    const TextBlock block = layout(paint, text, style, rect.size);
    const ImU32 col = color32(style.color), shadow = color32({0.0f, 0.0f, 0.0f, style.color.a * 0.8f});
    if (style.plate.a > 0.0f && !block.runs.empty()) {
        glm::vec2 lo(FLT_MAX), hi(-FLT_MAX);
        float margin = 0.0f;
        for (const PlacedRun& run : block.runs) {
            const float width =
                paint.fonts.pick(run.size)->CalcTextSizeA(run.size, FLT_MAX, 0.0f, run.text.data(), run.text.data() + run.text.size()).x;
            lo = glm::min(lo, run.position);
            hi = glm::max(hi, run.position + glm::vec2(width, run.size * 1.15f));
            // A quarter of the letters' size round small text; a title's plate stays close to its
            // letters rather than growing into its neighbours (or off the screen's edge).
            margin = std::max(margin, std::min(run.size * 0.25f, 12.0f));
        }
        const SolidShapes solid(paint.list);
        paint.list.AddRectFilled(iv(rect.position + lo - margin), iv(rect.position + hi + margin), color32(style.plate), margin);
    }
    for (const PlacedRun& run : block.runs) {
        ImFont* font = paint.fonts.pick(run.size);
        const glm::vec2 at = rect.position + run.position;
        const char* b = run.text.data();
        const char* e = b + run.text.size();
        const float offset = std::max(1.0f, run.size / 18.0f);
        if (style.shadow) paint.list.AddText(font, run.size, iv(at + glm::vec2(offset)), shadow, b, e);
        paint.list.AddText(font, run.size, iv(at), col, b, e);
    }
}

namespace {

TextStyle labelStyle(const UiPaint& paint, const Text& t, float scale, glm::vec4 tint) {
    TextStyle style{static_cast<float>(t.fontSize) * scale, t.alignment, t.wrap, t.richText, t.color * tint};
    if (paint.highContrast) {
        const LabelColours c = highContrastLabel(style.color);
        style.color = c.text;
        style.plate = c.plate;
    }
    return style;
}

// An IconLabel face: the panel, the Image's sprite as the icon and the Text as its short label,
// one line, made smaller where it would not fit beside or under the icon.
void paintFace(UiPaint& paint, const UiElement& e, const IconLabel& face, const ControlLook& look) {
    const SceneObject& o = *e.object;
    Ref<Image> image;
    for (const Ref<Image>& i : o.getComponents<Image>()) {
        if (i->enabled()) image = i;
    }
    Ref<Text> label;
    for (const Ref<Text>& t : o.getComponents<Text>()) {
        if (t->enabled() && !t->text.empty()) label = t;
    }
    const UiRect& r = e.rect;
    const float radius = face.round ? std::min(r.size.x, r.size.y) * 0.5f : faceRadius(r.size, e.scale);
    const glm::vec2 shift = paintPanel(paint.list, r.position, r.max(), face.panel * look.tint, radius, e.scale, look.pressed);
    const FaceParts parts = faceParts({r.position + shift, r.size}, static_cast<bool>(label), face.round);
    if (image && image->sprite) {
        const SpriteTexture tex = paint.sprites.get(image->sprite.name);
        if (tex.id != 0) {
            paint.list.AddImage(textureId(tex.id), iv(parts.icon.position), iv(parts.icon.max()), iv(tex.uv({0, 0})), iv(tex.uv({1, 1})),
                                color32(image->color * look.tint));
        }
    }
    if (!label) return;
    TextStyle style = labelStyle(paint, *label, e.scale, look.tint);
    style.alignment = TextAlignment::MiddleCenter;
    style.wrap = false;
    style.pixels = std::min(style.pixels, parts.label.size.y * 0.8f);
    const float width = measureText(paint, label->text, style, FLT_MAX).x;
    if (width > parts.label.size.x && width > 0.0f) style.pixels *= std::max(0.7f, parts.label.size.x / width);
    paintText(paint, parts.label, label->text, style);
}

}  // namespace

void paintWidgets(UiPaint& paint, const std::vector<UiElement>& elements) {
    for (const UiElement& e : elements) {
        const SceneObject* o = e.object.get();
        if (o == nullptr) continue;
        const ControlLook look = lookOf(*o, paint.now);
        if (const Ref<IconLabel> face = o->getComponent<IconLabel>(); face && face->enabled()) {
            paintFace(paint, e, *face, look);
            continue;
        }
        glm::vec2 shift(0.0f);
        for (const Ref<Image>& image : o->getComponents<Image>()) {
            if (image->enabled()) shift = paintImage(paint, e.rect, *image, look, e.scale);
        }
        for (const Ref<Slider>& slider : o->getComponents<Slider>()) {
            if (slider->enabled()) paintSlider(paint, e.rect, *slider, look.tint);
        }
        for (const Ref<Text>& t : o->getComponents<Text>()) {
            if (t->enabled()) paintText(paint, {e.rect.position + shift, e.rect.size}, t->text, labelStyle(paint, *t, e.scale, look.tint));
        }
    }
}

void DrawListOverlay::drawTexture(glm::vec2 topLeft, glm::vec2 size, const Sprite& sprite) {
    const SpriteTexture tex = sprite ? paint_.sprites.get(sprite.name) : SpriteTexture{};
    if (tex.picture) {
        paintPicture(paint_.list, topLeft, topLeft + size, *tex.picture, glm::vec4(1.0f));
    } else if (tex.id != 0) {
        paint_.list.AddImage(textureId(tex.id), iv(topLeft), iv(topLeft + size), iv(tex.uv({0, 0})), iv(tex.uv({1, 1})));
    } else if (sprite) {
        // A faint disc keeps a marker or stick visible until its picture exists.
        const SolidShapes solid(paint_.list);
        paint_.list.AddRectFilled(iv(topLeft), iv(topLeft + size), IM_COL32(255, 255, 255, 70), std::min(size.x, size.y) * 0.5f);
    }
}

glm::vec2 DrawListOverlay::textureSize(const Sprite& sprite) const {
    const SpriteTexture tex = sprite ? paint_.sprites.get(sprite.name) : SpriteTexture{};
    // A picture that is not there yet keeps a marker's usual size, drawn as the faint disc.
    return tex.id != 0 ? glm::vec2(tex.size) : glm::vec2(64.0f);
}

void DrawListOverlay::drawLabel(glm::vec2 topLeft, glm::vec2 size, std::string_view text) {
    // Labels follow the window's height so they read alike on a phone and a desktop.
    const float pixels = std::max(12.0f, 20.0f * screen_.y / 720.0f);
    TextStyle style{pixels, TextAlignment::UpperLeft, true, false, glm::vec4(1.0f), true};
    if (brightScene_) style.plate = glm::vec4(0.0f, 0.0f, 0.0f, 0.7f);  // white on snow needs a ground of its own
    paintText(paint_, {topLeft, size}, text, style);
}

}  // namespace iron
