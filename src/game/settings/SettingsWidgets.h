#pragma once
// The settings screen's small widget makers: a rect, a label, a button with its text, and the
// finding and re-placing of them. Placements are top-left in the parent unless an anchor is given.

#include <functional>
#include <string>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace ironshift::settingsui {

// Colours chosen for contrast: white text on each of these is above 4.5:1.
inline const glm::vec4 kPanel{0.04f, 0.05f, 0.08f, 0.97f};
inline const glm::vec4 kRow{0.11f, 0.13f, 0.19f, 1.0f};
inline const glm::vec4 kButton{0.09f, 0.26f, 0.56f, 1.0f};
inline const glm::vec4 kSelected{0.04f, 0.42f, 0.27f, 1.0f};

// A widget pinned at `anchor` of its parent (0,0 top left, 1,1 bottom right), its `pivot` there.
iron::ObjectRef widget(iron::World& world, const std::string& name, iron::ObjectRef parent, glm::vec2 anchor = {0.0f, 0.0f},
                       glm::vec2 pivot = {0.0f, 0.0f});
// A widget that fills its parent.
iron::ObjectRef filling(iron::World& world, const std::string& name, iron::ObjectRef parent);
// Moves a widget to `at`, `size` big, from its anchor.
void place(const iron::ObjectRef& o, glm::vec2 at, glm::vec2 size);
// A text on `o`.
void label(const iron::ObjectRef& o, const std::string& text, int size, bool centred, bool wrap = false);
// A button with a text on it; `press` runs when it is pressed.
iron::ObjectRef button(iron::World& world, const std::string& name, iron::ObjectRef parent, const std::string& text,
                       std::function<void()> press, glm::vec2 anchor = {0.0f, 0.0f}, glm::vec2 pivot = {0.0f, 0.0f});
void setText(const iron::ObjectRef& o, const std::string& text);
void setColor(const iron::ObjectRef& o, glm::vec4 color);
// The child of `o` named `name`; null when there is none.
iron::ObjectRef child(const iron::ObjectRef& o, const std::string& name);

}  // namespace ironshift::settingsui
