#pragma once
// Where a big banner goes: top left is placement 1, top right placement 0.

namespace ironshift {

enum class BannerPostion { TopLeft = 0, TopRight = 1 };

}  // namespace ironshift
