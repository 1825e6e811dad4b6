#pragma once
// A list that stacks its active children top to bottom, `spacing` apart, starting from its
// `first` child: children above it, or below the list's rect, are left out (neither drawn nor
// touched), so a list longer than the screen scrolls by moving `first`. Each child keeps its own
// height and its horizontal placement.

#include "platform/core/ComponentKit.h"

namespace iron {

class ScrollList : public Component {
public:
    float spacing = 0.0f;
    int first = 0;

    static void describe(TypeBuilder<ScrollList>& t);
};

}  // namespace iron
