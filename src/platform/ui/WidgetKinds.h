#pragma once
// What a laid-out widget is to the player: a control to press, a label to read, or a panel that
// hides what lies wholly under it. The ads' placement keeps clear of controls, labels and gauges, and the
// layout checks judge screens by the same words.

#include "platform/core/World.h"
#include "platform/ui/UiLayout.h"

namespace iron {

// An enabled, interactable button, hold button or slider.
bool isControl(const SceneObject& o);
// An enabled text that says something.
bool hasText(const SceneObject& o);
// An enabled image filled to show an amount (a health bar's fill): a counter drawn, not written.
bool showsAnAmount(const SceneObject& o);
// An image that takes touches and is neither a label nor a control (a dialog's panel).
bool hidesWhatIsUnder(const UiElement& e);

}  // namespace iron
