#pragma once
// The game's icon, drawn by code: the window shows it, and the build writes it as the PNG the
// desktop entry names.

#include "platform/render/RgbaImage.h"

namespace iron {

// A `size` x `size` icon: a steel badge with the robot's visor over an orange shift chevron.
RgbaImage makeAppIcon(int size);

}  // namespace iron
