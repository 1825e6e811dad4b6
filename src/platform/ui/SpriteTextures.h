#pragma once
// Sprites as OpenGL textures: PNG files read through stb_image on first use, and textures other
// parts of the engine hand in under a sprite name (the minimap). Private to the widget renderer.

#include <filesystem>
#include <string>
#include <unordered_map>
#include <unordered_set>

#include <glm/glm.hpp>

namespace iron {

class Log;

struct SpriteTexture {
    unsigned id = 0;  // the GL texture, 0 for none
    glm::ivec2 size{0};
    bool bottomRowFirst = false;  // rendered by GL (the minimap), not loaded from a file
    bool opaque = false;  // every texel opaque: drawn without blending where its tint is opaque too

    // Where a point of the picture (0..1 from its top left) lies in the texture.
    glm::vec2 uv(glm::vec2 p) const { return bottomRowFirst ? glm::vec2(p.x, 1.0f - p.y) : p; }
};

class SpriteTextures {
public:
    SpriteTextures(std::filesystem::path folder, Log& log) : folder_(std::move(folder)), log_(log) {}
    ~SpriteTextures();
    SpriteTextures(const SpriteTextures&) = delete;
    SpriteTextures& operator=(const SpriteTextures&) = delete;

    // The texture of a sprite; id 0 when it has none (one log line the first time).
    SpriteTexture get(const std::string& name);
    void setExternal(const std::string& name, SpriteTexture texture);
    // Whether the GL texture `id` is one of these and has no see-through texel.
    bool opaque(unsigned id) const;

private:
    std::filesystem::path folder_;
    Log& log_;
    std::unordered_map<std::string, SpriteTexture> loaded_;    // ours: deleted with us
    std::unordered_map<std::string, SpriteTexture> external_;  // the caller's
    std::unordered_set<std::string> missing_;
};

}  // namespace iron
