#pragma once
// On-screen text: its content and look. The runtime draws it; headless runs keep the content.

#include <string>

#include <glm/glm.hpp>

#include "platform/core/World.h"

namespace iron {

class Text : public Component {
public:
    std::string text;
    Font font;
    int fontSize = 24;
    glm::vec4 color{1.0f};

    static void describe(TypeBuilder<Text>& t);
};

}  // namespace iron
