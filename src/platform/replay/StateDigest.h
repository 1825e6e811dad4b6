#pragma once
// A digest of the game's state at one frame: named values as text (the scene, positions to the
// millimetre, counters, the timer, health), so two runs can be compared entry by entry and a
// difference can be named. The game says what goes in (AppSetup::digest).

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

namespace iron {

class World;

struct StateDigest {
    std::vector<std::pair<std::string, std::string>> entries;

    void add(std::string name, std::string value) { entries.emplace_back(std::move(name), std::move(value)); }
    void add(std::string name, float value);
    void add(std::string name, int value) { add(std::move(name), std::to_string(value)); }
    void add(std::string name, bool value) { add(std::move(name), std::string(value ? "yes" : "no")); }
    void add(std::string name, glm::vec3 position);

    friend bool operator==(const StateDigest&, const StateDigest&) = default;
};

// Takes a world's digest.
using DigestFunction = std::function<StateDigest(World&)>;
// Says how a run stands or ended ("The City 1, level 1: won"), in the game's words.
using OutcomeFunction = std::function<std::string(World&)>;

// The first entry where `actual` differs from `expected`, in words ("targets.3 is 1.000,2.000,3.000
// in the recording, 1.000,2.500,3.000 now"); nullopt when they are the same.
std::optional<std::string> firstDifference(const StateDigest& expected, const StateDigest& actual);

// A number as a digest writes it: fixed, three decimals, no locale.
std::string digestNumber(float value);

// The digest every run has: the scene and the game time. Games add their own on top.
StateDigest baseDigest(World& world);

}  // namespace iron
