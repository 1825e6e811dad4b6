#pragma once
// High-contrast labels: with the player's setting on, every widget's text is drawn on a dark
// plate of its own, in a colour that stands at least 4.5:1 against that plate whatever lies
// behind it (a light tile, the sky).

#include <glm/glm.hpp>

namespace iron {

// The player's label style (a world service); without one, labels are drawn as authored.
struct LabelStyle {
    bool highContrast = false;
    // The scene behind the overlay is bright (snow): the overlay's labels get dark plates.
    bool brightScene = false;
};

// The contrast ratio of two opaque sRGB colours (1 to 21), as accessibility guidelines measure it.
float contrastRatio(glm::vec3 a, glm::vec3 b);

// What a label of `text` colour is drawn with in high contrast.
struct LabelColours {
    glm::vec4 text;
    glm::vec4 plate;
};
LabelColours highContrastLabel(glm::vec4 text);

}  // namespace iron
