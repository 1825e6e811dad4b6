#pragma once
// Finds the game's assets (the folder with scenes/build.json) for a binary wherever it was
// copied: beside the binary (assets/), under the install prefix it sits in
// (../share/ironshift/assets), then the places it was built for (the source tree, so a build
// tree's binary reads the assets it was built with, then the install prefix given at configure
// time).

#include <filesystem>
#include <vector>

namespace iron {

// The first of the candidates for `executable` that holds scenes/build.json; the first
// fallback when none does (so the error names a real place to look).
std::filesystem::path findAssetDir(const std::filesystem::path& executable, const std::vector<std::filesystem::path>& fallbacks);

// The running program's own file (from /proc/self/exe), else `argv0` made absolute.
std::filesystem::path runningExecutable(const char* argv0);

}  // namespace iron
