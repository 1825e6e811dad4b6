#pragma once
// The one GLSL version line every shader starts with, the scene's and the widgets' alike. The
// sources are written in the subset GLSL 3.30 core shares with GLSL ES 3.00, so the browser build
// (an OpenGL ES 3.0 context over WebGL2) changes this line only.

namespace iron {

#if defined(__EMSCRIPTEN__)
inline constexpr const char* kGlslVersionLine = "#version 300 es";
#else
inline constexpr const char* kGlslVersionLine = "#version 330 core";
#endif

}  // namespace iron
