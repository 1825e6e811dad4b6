#include "platform/render/gl/LitPassProbe.h"

#include <epoxy/gl.h>

#include <algorithm>
#include <chrono>

#include "platform/render/gl/Shaders.h"

namespace iron::gl {

namespace {

// A ground plane seen at an angle, lit by the sun, with one shadow lookup and fog, over one
// triangle that covers the screen.
const char* const kProbeVertex = R"(
out vec3 vWorld;
out vec3 vNormal;
out vec4 vColor;
out vec3 vEmission;
out vec4 vLightClip;
uniform mat4 uLightViewProjection;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2)) * 2.0 - 1.0;
    vWorld = vec3(p.x * 40.0, 0.0, (p.y + 1.0) * 60.0);
    vNormal = normalize(vec3(p.x * 0.2, 1.0, p.y * 0.2));
    vColor = vec4(0.6, 0.6, 0.58, 1.0);
    vEmission = vec3(0.0);
    vLightClip = uLightViewProjection * vec4(vWorld, 1.0);
    gl_Position = vec4(p, 0.5, 1.0);
}
)";

// Small, so the probe's memory stays out of the way; a lookup costs the same in a small map.
constexpr int kMap = 256;

}  // namespace

LitPassProbe::LitPassProbe() : program_(kProbeVertex, shaders::kLitFragment, "lit pass") {
    glGenVertexArrays(1, &vao_);
    glGenTextures(1, &map_);
    glBindTexture(GL_TEXTURE_2D, map_);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH_COMPONENT24, kMap, kMap, 0, GL_DEPTH_COMPONENT, GL_UNSIGNED_INT, nullptr);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glBindTexture(GL_TEXTURE_2D, 0);
}

LitPassProbe::~LitPassProbe() {
    glDeleteTextures(1, &map_);
    glDeleteVertexArrays(1, &vao_);
}

void LitPassProbe::draw(glm::ivec2 size) {
    glViewport(0, 0, size.x, size.y);
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_BLEND);
    glDisable(GL_CULL_FACE);
    program_.use();
    program_.set("uLightViewProjection", glm::mat4(0.01f));
    program_.set("uLightDirection", glm::normalize(glm::vec3(-0.35f, -0.8f, 0.48f)));
    program_.set("uLightColor", glm::vec3(1.0f));
    program_.set("uAmbient", glm::vec3(0.35f, 0.38f, 0.45f));
    program_.set("uShadows", 1);
    program_.set("uShadowMap", 0);
    program_.set("uShadowTexel", 1.0f / static_cast<float>(kMap));
    program_.set("uEye", glm::vec3(0.0f, 8.0f, -10.0f));
    program_.set("uFogMode", 1);
    program_.set("uFog", glm::vec3(60.0f, 300.0f, 0.0f));
    program_.set("uFogColor", glm::vec3(0.7f));
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, map_);
    glBindVertexArray(vao_);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    glBindVertexArray(0);
    glBindTexture(GL_TEXTURE_2D, 0);
    glUseProgram(0);
}

namespace {

// Waits until everything drawn so far is done. glFinish alone is not enough everywhere: a
// browser's WebGL returns from it at once, while reading a pixel back has to wait for the drawing.
void waitForDrawing() {
    glFinish();
    unsigned char pixel[4];
    glReadPixels(0, 0, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
}

}  // namespace

double LitPassProbe::timeMs(glm::ivec2 size, int passes) {
    using Clock = std::chrono::steady_clock;
    waitForDrawing();
    draw(size);  // the driver builds the shader's code for this state on the first pass
    waitForDrawing();
    double least = 1e9;
    for (int i = 0; i < std::max(passes, 1); ++i) {
        const auto begin = Clock::now();
        draw(size);
        waitForDrawing();
        least = std::min(least, std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
    }
    return least;
}

}  // namespace iron::gl
