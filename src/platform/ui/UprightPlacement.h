#pragma once
// Where a widget sits on a canvas taller than it is wide (a phone held upright), in place of its
// RectTransform's and CompactPlacement's fields: the controls stack down the narrow screen.

#include "platform/core/ComponentKit.h"
#include "platform/ui/RectPlacement.h"

namespace iron {

class UprightPlacement : public Component, public RectPlacement {
public:
    static void describe(TypeBuilder<UprightPlacement>& t);
};

}  // namespace iron
