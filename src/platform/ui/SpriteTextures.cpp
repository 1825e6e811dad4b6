/*
 * Resolves sprite names to GL textures and remembers each outcome. A lookup tries the textures
 * handed in, then those loaded earlier, then the names known to fail, and only then reads a file.
 * Loading and deleting make GL calls, so both need the context current.
 */
#include "platform/ui/SpriteTextures.h"

#include <epoxy/gl.h>
#include <stb_image.h>

#include "platform/core/Log.h"

namespace iron {

namespace {

// A sprite name picks a file inside the sprite folder and nothing outside it.
bool safeName(const std::string& name) {
    return !name.empty() && name.find('/') == std::string::npos && name.find('\\') == std::string::npos &&
           name.find("..") == std::string::npos;
}

}  // namespace

// Only loaded textures are deleted; the external ones belong to whoever handed them in.
SpriteTextures::~SpriteTextures() {
    for (auto& [name, t] : loaded_) {
        if (t.id != 0) glDeleteTextures(1, &t.id);
    }
}

void SpriteTextures::setExternal(const std::string& name, SpriteTexture texture) {
    if (texture.id == 0) external_.erase(name);
    else external_[name] = texture;
}

// A linear search over both maps; an unknown id counts as see-through, so the caller keeps
// blending it.
bool SpriteTextures::opaque(unsigned id) const {
    for (const auto& [name, t] : external_) {
        if (t.id == id) return t.opaque;
    }
    for (const auto& [name, t] : loaded_) {
        if (t.id == id) return t.opaque;
    }
    return false;
}

SpriteTexture SpriteTextures::get(const std::string& name) {
    // External textures come first, so one set later still replaces a loaded file or a name
    // already marked missing.
    if (auto e = external_.find(name); e != external_.end()) return e->second;
    if (auto l = loaded_.find(name); l != loaded_.end()) return l->second;
    if (name.empty() || missing_.contains(name)) return {};

    SpriteTexture t;
    const std::filesystem::path file = folder_ / (name + ".png");
    int w = 0, h = 0, channels = 0;
    unsigned char* pixels = safeName(name) && !folder_.empty() ? stbi_load(file.string().c_str(), &w, &h, &channels, 4) : nullptr;
    if (pixels == nullptr) {
        log_.info("ui: sprite \"" + name + "\" has no readable " + file.string() + "; drawn as its colour");
        missing_.insert(name);
        return {};
    }
    glGenTextures(1, &t.id);
    glBindTexture(GL_TEXTURE_2D, t.id);
    // No mipmaps are uploaded, and GL's default minifying filter would need them for the texture
    // to be complete.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    t.opaque = true;
    // Checks each texel's alpha byte (3, 7, 11 and so on) and stops at the first below 255.
    for (std::size_t i = 3; i < static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4 && t.opaque; i += 4) t.opaque = pixels[i] == 255;
    stbi_image_free(pixels);
    t.size = {w, h};
    loaded_[name] = t;
    return t;
}

}  // namespace iron
