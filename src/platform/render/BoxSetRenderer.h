#pragma once
// Draws the boxes of the StaticBoxSet on the same object (a city's buildings) in one go.
// `colors`, when given, are taken in turn box by box; otherwise every box is `color`. `mesh`
// draws each box as another shape filling it ("plane": a flat panel, a twelfth of a box's
// corners, for thin things seen from one side such as windows).

#include <cstddef>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "platform/render/RenderList.h"

namespace iron {

class BoxSetRenderer : public Drawable {
public:
    std::string mesh = "box";
    glm::vec3 color{0.8f};
    std::vector<glm::vec3> colors;
    glm::vec3 emission{0.0f};
    float transparency = 0.0f;
    bool castShadows = true;
    bool detail = false;  // part of the fuller look (RenderList::setDetail)

    // The colour of box `index`.
    glm::vec3 colorOf(std::size_t index) const { return colors.empty() ? color : colors[index % colors.size()]; }

    static void describe(TypeBuilder<BoxSetRenderer>& t);
};

}  // namespace iron
