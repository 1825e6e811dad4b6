#pragma once
// Where a widget sits on a compact canvas (see Canvas::compactBelow), in place of its
// RectTransform's fields: a screen rearranges what no longer fits side by side, and keeps its
// usual layout wherever there is room for it.

#include "platform/core/ComponentKit.h"
#include "platform/ui/RectPlacement.h"

namespace iron {

class CompactPlacement : public Component, public RectPlacement {
public:
    static void describe(TypeBuilder<CompactPlacement>& t);
};

}  // namespace iron
