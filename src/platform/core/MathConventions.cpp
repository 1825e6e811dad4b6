#include "platform/core/MathConventions.h"

#include <algorithm>
#include <cmath>

namespace iron {

glm::quat eulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, kRight);
    const glm::quat qy = glm::angleAxis(r.y, kUp);
    const glm::quat qz = glm::angleAxis(r.z, kForward);
    return qy * qx * qz;
}

glm::vec3 quatToEuler(const glm::quat& q) {
    // M = Ry * Rx * Rz; glm matrices are column-major, so m[c][r].
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    const float sx = std::clamp(-m[2][1], -1.0f, 1.0f);
    float x = std::asin(sx);
    float y = 0.0f;
    float z = 0.0f;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(m[2][0], m[2][2]);
        z = std::atan2(m[0][1], m[1][1]);
    } else {
        // Looking straight up or down: fold the roll into the heading.
        y = std::atan2(-m[0][2], m[0][0]);
    }
    glm::vec3 deg = glm::degrees(glm::vec3(x, y, z));
    deg = {wrapAngle(deg.x), wrapAngle(deg.y), wrapAngle(deg.z)};
    // Snap values a rounding step below 360 back to 0 so tables read cleanly.
    for (int i = 0; i < 3; ++i) {
        if (deg[i] > 359.9995f) deg[i] = 0.0f;
    }
    return deg;
}

glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up) {
    if (glm::dot(direction, direction) < 1e-12f) return glm::quat(1, 0, 0, 0);
    const glm::vec3 f = glm::normalize(direction);
    glm::vec3 u = up;
    glm::vec3 r = glm::cross(u, f);
    if (glm::dot(r, r) < 1e-12f) {
        // Looking along the up axis: any right axis at a right angle will do.
        u = std::abs(f.z) < 0.9f ? kForward : kRight;
        r = glm::cross(u, f);
    }
    r = glm::normalize(r);
    u = glm::cross(f, r);
    return glm::normalize(glm::quat_cast(glm::mat3(r, u, f)));
}

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

float lerp(float a, float b, float t) { return a + (b - a) * clamp01(t); }

float repeat(float t, float length) {
    return std::clamp(t - std::floor(t / length) * length, 0.0f, length);
}

float deltaAngle(float a, float b) {
    float d = repeat(b - a, 360.0f);
    if (d > 180.0f) d -= 360.0f;
    return d;
}

float lerpAngle(float a, float b, float t) { return a + deltaAngle(a, b) * clamp01(t); }

float moveTowards(float from, float to, float maxStep) {
    if (from < to) return std::min(from + maxStep, to);
    return std::max(from - maxStep, to);
}

float wrapAngle(float degrees) {
    float w = std::fmod(degrees, 360.0f);
    if (w < 0.0f) w += 360.0f;
    if (w >= 360.0f) w -= 360.0f;
    return w;
}

}  // namespace iron
