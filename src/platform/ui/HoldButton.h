#pragma once
// A button that is held rather than clicked (pedals, steering, the fire button): it calls
// `onDown` when pressed and `onUp` when let go, and reads as held in between.

#include <vector>

#include <glm/glm.hpp>

#include "platform/core/ComponentKit.h"

namespace iron {

class HoldButton : public Component {
public:
    bool interactable = true;
    std::vector<MethodBinding> onDown;
    std::vector<MethodBinding> onUp;
    // The tint given to the object's image and label: normal, while pressed, not interactable.
    glm::vec4 normalColor{1.0f};
    glm::vec4 pressedColor{0.7f, 0.7f, 0.7f, 1.0f};
    glm::vec4 disabledColor{0.6f, 0.6f, 0.6f, 0.5f};

    // Starts a hold (only when enabled, active and interactable); false when refused.
    bool hold();
    // Ends a hold; false when it was not held.
    bool release();
    bool held() const { return held_; }

    void onDisable();
    static void describe(TypeBuilder<HoldButton>& t);

private:
    bool held_ = false;
};

}  // namespace iron
