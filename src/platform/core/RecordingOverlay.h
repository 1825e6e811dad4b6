#pragma once
// An overlay that draws nothing and keeps what it was asked to draw, in order: the overlay of
// headless runs and tests. Textures have one size unless a sprite is given its own.

#include <map>
#include <string>
#include <vector>

#include "platform/core/Overlay.h"

namespace iron {

class RecordingOverlay : public Overlay {
public:
    // One draw call as received.
    struct Draw {
        enum class Kind { Texture, Label } kind;
        glm::vec2 topLeft;
        glm::vec2 size;
        std::string what;  // the sprite's name, or the label's text
    };

    explicit RecordingOverlay(glm::vec2 screen = {1280.0f, 720.0f}) : screen_(screen) {}

    void drawTexture(glm::vec2 topLeft, glm::vec2 size, const Sprite& sprite) override {
        draws_.push_back({Draw::Kind::Texture, topLeft, size, sprite.name});
    }
    void drawLabel(glm::vec2 topLeft, glm::vec2 size, std::string_view text) override {
        draws_.push_back({Draw::Kind::Label, topLeft, size, std::string(text)});
    }
    glm::vec2 screenSize() const override { return screen_; }
    glm::vec2 textureSize(const Sprite& sprite) const override {
        auto it = sizes_.find(sprite.name);
        return it == sizes_.end() ? defaultSize_ : it->second;
    }

    // Gives a sprite its pixel size.
    void setTextureSize(const std::string& sprite, glm::vec2 size) { sizes_[sprite] = size; }
    const std::vector<Draw>& draws() const { return draws_; }
    void clear() { draws_.clear(); }

private:
    glm::vec2 screen_;
    glm::vec2 defaultSize_{64.0f, 64.0f};
    std::map<std::string, glm::vec2> sizes_;
    std::vector<Draw> draws_;
};

}  // namespace iron
