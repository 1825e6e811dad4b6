#pragma once
// The minimap as the widgets draw it: a piece of the city layer (the fixed scenery seen from
// above once, a texture the renderer keeps) with the moving things over it as flat shapes, their
// outlines from above in the colour of their upper side. No GL: the renderer fills it each frame
// from the gathered frame, the widget renderer draws it as one textured quad and a few polygons.

#include <cstdint>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/FrameScene.h"
#include "platform/render/RgbaImage.h"

namespace iron {

// One moving thing seen from above: a convex outline, points 0..1 from the minimap's top left.
struct MinimapMark {
    std::vector<glm::vec2> outline;
    glm::vec3 color{1.0f};
    float top = 0.0f;  // its highest point (m): higher marks are drawn over lower ones
};

struct MinimapPicture {
    unsigned layerTexture = 0;  // the city layer's GL texture; 0 before one was drawn
    // Where the minimap's top left and bottom right corners lie in the layer (texture coordinates,
    // row 0 south); beyond 0..1 the layer has nothing and the background shows.
    glm::vec2 layerTopLeft{0.0f}, layerBottomRight{1.0f};
    glm::vec3 background{0.1f};
    int pixels = 0;                  // the minimap's edge as its view would have it
    std::vector<MinimapMark> marks;  // low to high
};

// Where the city layer lies: `span` metres square from `origin` (x, z), north (+z) up.
struct CityLayerPlace {
    glm::vec2 origin{0.0f};
    float span = 1.0f;
};

// The minimap of `frame` (which has one) over the city layer at `layer`: every opaque moving
// instance inside the square and at least a pixel across, lit from above as the 3D view lights it
// (ambient, the sun on its upper side, its emission; no shadows or fog).
MinimapPicture pictureMinimap(const FrameScene& frame, const CityLayerPlace& layer, unsigned layerTexture);

// The picture at its own edge of pixels, bottom row first, from the layer's RGBA texels (bottom
// row first, `layerSize`): the minimap as the widgets draw it, without a texture's filtering.
RgbaImage composeMinimap(const MinimapPicture& picture, glm::ivec2 layerSize, const std::vector<std::uint8_t>& layerTexels);

}  // namespace iron
