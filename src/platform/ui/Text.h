#pragma once
// On-screen text: its content and look. The runtime draws it; headless runs keep the content.
// With rich text on, `<size=N>...</size>` sets a run's size in reference pixels (runs nest).

#include <string>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

// Where text sits inside its rect.
enum class TextAlignment {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight,
};

class Text : public Component {
public:
    std::string text;
    Font font;
    int fontSize = 24;  // reference pixels
    glm::vec4 color{1.0f};
    TextAlignment alignment = TextAlignment::UpperLeft;
    bool richText = true;
    bool wrap = true;            // break lines at the rect's width
    bool raycastTarget = false;  // labels let touches through to what lies under them

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace iron
