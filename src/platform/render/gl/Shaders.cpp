/*
 * Supplies the GLSL text from which the scene's surfaces, shadow map, sky, effects and scaled view
 * are drawn. The depth pair has to fill the shadow map before the lit pair samples it, and both
 * must place instances alike for shadows to line up with their casters. A vertex stage's outputs
 * reach its fragment stage by matching name and type, so renaming one means editing both strings.
 * The C++ compiler sees only text here, so a slip shows up when the shaders are built at run time.
 */
#include "platform/render/gl/Shaders.h"

namespace iron::gl::shaders {

// Attribute locations shared by every mesh program: 0 position, 1 normal, 2-5 the instance's
// model matrix, 6 its colour and opacity, 7 its emission.
const char* const kLitVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
layout(location = 6) in vec4 aColor;
layout(location = 7) in vec4 aEmission;
uniform mat4 uViewProjection;
uniform mat4 uLightViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLightClip;
void main() {
    mat4 model = mat4(aModel0, aModel1, aModel2, aModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    // Normals stay square to stretched surfaces. A model matrix is a rotation times a scale, so
    // its inverse transpose is itself with each column divided by its squared length: far cheaper
    // per vertex than a general inverse.
    mat3 m = mat3(model);
    vNormal = m * (aNormal / vec3(dot(m[0], m[0]), dot(m[1], m[1]), dot(m[2], m[2])));
    vColor = aColor;
    vEmission = aEmission.rgb;
    vLightClip = uLightViewProjection * world;
    gl_Position = uViewProjection * world;
}
)";

// Light is ambient plus sun times facing, and the shadow map is read only where a surface faces
// the sun. uLightDirection points away from the sun and must be unit length, as it is not
// normalised here. Points beyond the map's sides or far end count as sunlit. The bias grows from
// 1.5 times uShadowTexel head-on to 4.5 times at grazing angles. Fog mode 1 is linear: from 100 to
// 300, a distance of 200 gives 0.5; if the end is not past the start, step avoids dividing by
// zero. Fog leaves opacity alone.
const char* const kLitFragment = R"(
in vec3 vWorld;
in vec3 vNormal;
in vec4 vColor;
in vec3 vEmission;
in vec4 vLightClip;
uniform vec3 uLightDirection;
uniform vec3 uLightColor;
uniform vec3 uAmbient;
uniform int uShadows;
uniform sampler2DShadow uShadowMap;
uniform float uShadowTexel;
uniform vec3 uEye;
uniform int uFogMode;
uniform vec3 uFog;
uniform vec3 uFogColor;
layout(location = 0) out vec4 fragColor;

float sunlight(float facing) {
    if (uShadows == 0) return 1.0;
    vec3 p = vLightClip.xyz / vLightClip.w * 0.5 + 0.5;
    if (p.x <= 0.0 || p.x >= 1.0 || p.y <= 0.0 || p.y >= 1.0 || p.z >= 1.0) return 1.0;
    // Slope-scaled bias against acne. The map is linear-filtered, so this one comparison already
    // blends the four nearest texels' results: a soft edge for the price of one lookup.
    float bias = uShadowTexel * (1.5 + 3.0 * (1.0 - facing));
    return texture(uShadowMap, vec3(p.xy, p.z - bias));
}

void main() {
    vec3 n = normalize(vNormal);
    if (!gl_FrontFacing) n = -n;
    float facing = max(dot(n, -uLightDirection), 0.0);
    vec3 light = uAmbient + uLightColor * facing * (facing > 0.0 ? sunlight(facing) : 0.0);
    vec3 color = vColor.rgb * light + vEmission;
    float d = distance(vWorld, uEye);
    float fog = 0.0;
    if (uFogMode == 1) fog = uFog.y > uFog.x ? clamp((d - uFog.x) / (uFog.y - uFog.x), 0.0, 1.0) : step(uFog.y, d);
    else if (uFogMode == 2) fog = 1.0 - exp(-uFog.z * d);
    fragColor = vec4(mix(color, uFogColor, fog), vColor.a);
}
)";

// The matrix columns keep locations 2 to 5 as in the lit shader, so one instance layout can serve
// both; normals and colours are not read. For shadows, uViewProjection has to equal the lit
// shader's uLightViewProjection, or the lookups land in the wrong place.
const char* const kDepthVertex = R"(
layout(location = 0) in vec3 aPosition;
layout(location = 2) in vec4 aModel0;
layout(location = 3) in vec4 aModel1;
layout(location = 4) in vec4 aModel2;
layout(location = 5) in vec4 aModel3;
uniform mat4 uViewProjection;
void main() {
    gl_Position = uViewProjection * mat4(aModel0, aModel1, aModel2, aModel3) * vec4(aPosition, 1.0);
}
)";

// The constant colour carries no information: depth is written by the pipeline from gl_Position,
// without help from this stage.
const char* const kDepthFragment = R"(
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(1.0); }
)";

// Needs a draw of three vertices and no attributes: indices 0, 1 and 2 give (-1,-1), (3,-1) and
// (-1,3), which cover the whole -1 to 1 square. With z equal to w the depth is exactly 1.0, so
// over a depth buffer cleared to 1.0 the test must accept equal values or no sky appears.
const char* const kSkyVertex = R"(
out vec2 vNdc;
void main() {
    // One triangle larger than the screen, from the vertex index alone.
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 1.0, 1.0);
}
)";

// Must match SkyGradient::colorToward.
const char* const kSkyFragment = R"(
in vec2 vNdc;
uniform mat4 uInverseViewProjection;
uniform vec3 uEye;
uniform vec3 uTop;
uniform vec3 uHorizon;
uniform vec3 uBottom;
layout(location = 0) out vec4 fragColor;
void main() {
    vec4 far = uInverseViewProjection * vec4(vNdc, 1.0, 1.0);
    vec3 dir = normalize(far.xyz / far.w - uEye);
    vec3 color = dir.y >= 0.0 ? mix(uHorizon, uTop, sqrt(dir.y)) : mix(uHorizon, uBottom, min(1.0, -dir.y * 4.0));
    fragColor = vec4(color, 1.0);
}
)";

// A triangle that covers the screen, from the vertex index alone, with its NDC position.
const char* const kScreenVertex = R"(
out vec2 vNdc;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vNdc = p;
    gl_Position = vec4(p, 0.0, 1.0);
}
)";

// The 3D view drawn below the viewport's size, stretched over it (linear filtering). A drawn
// triangle rather than a blit: a browser's default framebuffer may be multisampled, which a blit
// cannot write.
const char* const kUpscaleFragment = R"(
in vec2 vNdc;
uniform sampler2D uImage;
layout(location = 0) out vec4 fragColor;
void main() { fragColor = vec4(texture(uImage, vNdc * 0.5 + 0.5).rgb, 1.0); }
)";

// Per instance: 0 centre and upright flag, 1 size, 2 colour; corners come from the vertex index.
const char* const kBillboardVertex = R"(
layout(location = 0) in vec4 aCenter;
layout(location = 1) in vec2 aSize;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec3 uEye;
uniform vec3 uCameraRight;
uniform vec3 uCameraUp;
out vec2 vUv;
out vec4 vColor;
flat out int vUpright;
void main() {
    vec2 corner = vec2(float(gl_VertexID & 1), float((gl_VertexID >> 1) & 1)) - 0.5;
    vec3 right = uCameraRight;
    vec3 up = uCameraUp;
    if (aCenter.w > 0.5) {
        // Turns about world up only, towards the eye.
        vec3 toEye = uEye - aCenter.xyz;
        toEye.y = 0.0;
        right = length(toEye) > 1e-4 ? normalize(vec3(toEye.z, 0.0, -toEye.x)) : uCameraRight;
        up = vec3(0.0, 1.0, 0.0);
    }
    vec3 world = aCenter.xyz + right * corner.x * aSize.x + up * corner.y * aSize.y;
    vUv = corner * 2.0;
    vColor = aColor;
    vUpright = aCenter.w > 0.5 ? 1 : 0;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// vUv runs from -1 to 1 across the quad. A column's sideways falloff is squared, so halfway to its
// edge 0.5 * 0.5 leaves a quarter of the strength. The shape lives in alpha alone, with the colour
// passed on unscaled, so the quad's outline shows unless blending uses alpha.
const char* const kBillboardFragment = R"(
in vec2 vUv;
in vec4 vColor;
flat in int vUpright;
layout(location = 0) out vec4 fragColor;
void main() {
    float a;
    if (vUpright == 1) {
        // A column: bright along its axis, fading out sideways and towards both ends.
        a = (1.0 - abs(vUv.x)) * (1.0 - abs(vUv.x)) * smoothstep(1.0, 0.8, abs(vUv.y));
    } else {
        float r = length(vUv);
        a = smoothstep(1.0, 0.2, r);
    }
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";

}  // namespace iron::gl::shaders
