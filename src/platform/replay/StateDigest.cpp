/*
 * Turns game values into named text entries and finds the first place where two such lists
 * disagree. The typed add overloads here format their value and end in the string one, so a
 * comparison is always text against text. Entries are matched by position and not looked up by
 * name, so both runs must add them in the same order.
 */
#include "platform/replay/StateDigest.h"

#include <algorithm>
#include <cstdio>

#include "platform/core/World.h"

namespace iron {

std::string digestNumber(float value) {
    // Rounding to a millimetre would still tell a drift apart, and -0.000 is the same place as 0.000.
    if (value > -0.0005f && value < 0.0005f) value = 0.0f;
    // printf rounds the float's exact value as to_chars would; the browser build's library has no
    // to_chars for floats.
    char text[64];
    // At most 44 characters for a finite float (sign, 39 digits, point, three decimals), so 64
    // leaves room.
    const int n = std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    if (n <= 0 || n >= static_cast<int>(sizeof text)) return "?";
    return std::string(text, static_cast<std::size_t>(n));
}

void StateDigest::add(std::string name, float value) { add(std::move(name), digestNumber(value)); }

void StateDigest::add(std::string name, glm::vec3 p) {
    add(std::move(name), digestNumber(p.x) + "," + digestNumber(p.y) + "," + digestNumber(p.z));
}

std::optional<std::string> firstDifference(const StateDigest& expected, const StateDigest& actual) {
    const auto& e = expected.entries;
    const auto& a = actual.entries;
    const std::size_t common = std::min(e.size(), a.size());
    // The name is checked before the value, since values under different names say nothing about
    // drift.
    for (std::size_t i = 0; i < common; ++i) {
        if (e[i].first != a[i].first) {
            return "the recording has " + e[i].first + " where this replay has " + a[i].first;
        }
        if (e[i].second != a[i].second) {
            return e[i].first + " is " + e[i].second + " in the recording, " + a[i].second + " in this replay";
        }
    }
    // Reached only when the shared entries agree: with 5 expected and 3 actual, common is 3 and
    // e[3] is the first one lacking.
    if (e.size() > common) return "the recording has " + e[common].first + " (" + e[common].second + "), this replay has nothing there";
    if (a.size() > common) return "this replay has " + a[common].first + " (" + a[common].second + "), the recording has nothing there";
    return std::nullopt;
}

StateDigest baseDigest(World& world) {
    StateDigest digest;
    digest.add("scene", world.activeSceneName());
    digest.add("time", static_cast<float>(world.time().time));
    return digest;
}

}  // namespace iron
