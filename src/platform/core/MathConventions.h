#pragma once
// Conventions of space: y up, left-handed (x right, z forward), rotations as quaternions, Euler
// angles in degrees applied about z, then x, then y, and read back in [0, 360).

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace iron {

inline constexpr glm::vec3 kForward{0.0f, 0.0f, 1.0f};
inline constexpr glm::vec3 kUp{0.0f, 1.0f, 0.0f};
inline constexpr glm::vec3 kRight{1.0f, 0.0f, 0.0f};

// The rotation of Euler angles in degrees (z first, then x, then y).
glm::quat eulerToQuat(const glm::vec3& degrees);
// The Euler angles in degrees of a rotation, each in [0, 360).
glm::vec3 quatToEuler(const glm::quat& q);
// The rotation whose forward axis points along `direction`, with its up axis towards `up`;
// the identity for a zero direction.
glm::quat lookRotation(const glm::vec3& direction, const glm::vec3& up = kUp);

// Clamps to [0, 1].
float clamp01(float t);
// Linear interpolation with t clamped to [0, 1].
float lerp(float a, float b, float t);
// Wraps t into [0, length).
float repeat(float t, float length);
// The signed shortest difference from angle a to angle b in degrees, in (-180, 180].
float deltaAngle(float a, float b);
// Interpolates angles in degrees the shorter way round; t is clamped to [0, 1].
float lerpAngle(float a, float b, float t);
// Wraps an angle in degrees into [0, 360).
float wrapAngle(float degrees);
// Moves `from` towards `to` by at most `maxStep`, never past it.
float moveTowards(float from, float to, float maxStep);

}  // namespace iron
