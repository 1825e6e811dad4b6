#pragma once
// The renderer's shader sources (GLSL ES 3.00 subset; GlProgram adds the version line).

namespace iron::gl::shaders {

// Instanced lit surfaces: sun with a shadow map, ambient light, emission, fog.
extern const char* const kLitVertex;
extern const char* const kLitFragment;
// Instanced depth only, for the shadow map.
extern const char* const kDepthVertex;
extern const char* const kDepthFragment;
// The sky gradient on a triangle that covers the screen, at the far plane.
extern const char* const kSkyVertex;
extern const char* const kSkyFragment;
// A triangle that covers the screen.
extern const char* const kScreenVertex;
// The scaled-down 3D view stretched over the viewport (with kScreenVertex's triangle).
extern const char* const kUpscaleFragment;
// Instanced camera-facing quads for the effects.
extern const char* const kBillboardVertex;
extern const char* const kBillboardFragment;

}  // namespace iron::gl::shaders
