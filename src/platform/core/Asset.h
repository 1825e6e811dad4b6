#pragma once
// References to assets by name. Scene files name them ({"asset": "..."}); the runtime gives a
// name its data (samples, pixels), headless runs only keep the name.

#include <string>

#include "platform/core/Handle.h"

namespace iron {

// A named asset of one kind (Tag::kind names the kind in scene files and errors).
template <class Tag>
struct Asset {
    std::string name;

    explicit operator bool() const { return !name.empty(); }
    friend bool operator==(const Asset& a, const Asset& b) { return a.name == b.name; }
};

struct AudioClipTag { static constexpr const char* kind = "AudioClip"; };
struct SpriteTag { static constexpr const char* kind = "Sprite"; };
struct MaterialTag { static constexpr const char* kind = "Material"; };
struct FontTag { static constexpr const char* kind = "Font"; };

using AudioClip = Asset<AudioClipTag>;  // a sound
using Sprite = Asset<SpriteTag>;        // a 2D image for widgets and the overlay
using Material = Asset<MaterialTag>;    // a surface or sky material
using Font = Asset<FontTag>;            // a typeface for on-screen text

// A template object that can be spawned ({"template": "Name"} in scene files).
struct TemplateRef {
    ObjectRef object;

    explicit operator bool() const { return static_cast<bool>(object); }
    friend bool operator==(const TemplateRef& a, const TemplateRef& b) { return a.object == b.object; }
};

}  // namespace iron
