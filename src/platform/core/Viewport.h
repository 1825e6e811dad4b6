#pragma once
// The area of the drawable a frame goes into, shared by the registry's render phases and the
// renderer.

namespace iron {

// Where in the drawable the frame goes, in pixels from the bottom left.
struct Viewport {
    int x = 0;
    int y = 0;
    int width = 1280;
    int height = 720;
};

}  // namespace iron
