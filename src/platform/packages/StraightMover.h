#pragma once
// A projectile mover (ProjectileMover) that flies straight.

#include "platform/packages/ProjectileMover.h"

namespace iron {

class StraightMover : public ProjectileMover {
public:
    static void describe(TypeBuilder<StraightMover>& t);
};

}  // namespace iron
