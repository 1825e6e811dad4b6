/*
 * Describes the scope's settings as named fields, and its focused control, which changes while the
 * game runs, as state.
 */
#include "platform/ui/FocusScope.h"

#include "platform/core/World.h"

namespace iron {

void FocusScope::describe(TypeBuilder<FocusScope>& t) {
    t.name("FocusScope")
        .field("first", &FocusScope::first)
        .field("back", &FocusScope::back)
        .field("spacePresses", &FocusScope::spacePresses)
        .field("ownKeys", &FocusScope::ownKeys)
        .state("focused", &FocusScope::focused);
}

}  // namespace iron
