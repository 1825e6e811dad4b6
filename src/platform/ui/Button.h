#pragma once
// An on-screen button: an interactable flag and the methods it calls when pressed. Scene files
// bind presses to named methods ("onClick"); code may add listeners of its own.

#include <functional>
#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"
#include "platform/ui/HoldButton.h"

namespace iron {

class Button : public Component {
public:
    bool interactable = true;
    std::vector<MethodBinding> onClick;
    // The tint given to the object's image and label: normal, while pressed, not interactable.
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};
    // Drawn at its placed size even where that is under a fingertip (a small X in a corner); it
    // still takes touches over a fingertip's area. Other buttons are drawn at least that large.
    bool drawnSmall = false;

    // Presses the button as a player would: only when it is enabled, on an active object and
    // interactable. Returns whether the press was taken.
    bool press();
    // Calls the bindings and listeners whatever the flags say (for code that clicks on purpose).
    void invokeClick();
    // A press listener added from code; listeners run after the scene's bindings.
    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    int pressCount() const { return presses_; }
    // The unscaled time of the last press by a player, or a negative value.
    double lastPressTime() const { return pressedAt_; }

    static void describe(TypeBuilder<Button>& t);

private:
    std::vector<std::function<void()>> listeners_;
    int presses_ = 0;
    double pressedAt_ = -1.0;
};

// Calls each binding: finds the component on its target and calls the method by name.
void callBindings(World& world, const std::vector<MethodBinding>& bindings);

}  // namespace iron
