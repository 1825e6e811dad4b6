// The program finds its assets wherever its binary was put.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/app/host/AssetLocator.h"
#include "platform/app/host/DataFolder.h"

namespace {

using namespace iron;
namespace fs = std::filesystem;

// The folder comes first because ofstream creates no directories. The temporary stream closes at
// the end of its statement, so the file is on disk before findAssetDir looks.
void makeAssets(const fs::path& dir) {
    fs::create_directories(dir / "scenes");
    std::ofstream(dir / "scenes" / "build.json") << "[]";
}

TEST(AssetLocator, BesideTheBinaryThenUnderItsPrefixThenTheFallbacksInOrder) {
    auto folder = DataFolder::temporary();
    ASSERT_TRUE(folder) << folder.error();
    const fs::path root = folder->path();
    // Only the path matters: no binary is ever written there.
    const fs::path exe = root / "prefix" / "bin" / "ironshift";
    const fs::path source = root / "source" / "assets", installed = root / "usr" / "share" / "ironshift" / "assets";
    makeAssets(source);
    makeAssets(installed);
    fs::create_directories(root / "empty");

    EXPECT_EQ(findAssetDir(exe, {source, installed}), source) << "nothing beside the binary: the first fallback that holds them";
    EXPECT_EQ(findAssetDir(exe, {root / "empty", installed}), installed) << "a folder without scenes/build.json is skipped";
    // From here folders are added from weaker to stronger place while the earlier ones stay, so
    // each check proves precedence and not just presence. For prefix/bin/ironshift the prefix is
    // the parent of bin, which gives prefix/share/ironshift/assets.
    makeAssets(root / "prefix" / "share" / "ironshift" / "assets");
    EXPECT_EQ(findAssetDir(exe, {source, installed}), root / "prefix" / "share" / "ironshift" / "assets");
    makeAssets(root / "prefix" / "bin" / "assets");
    EXPECT_EQ(findAssetDir(exe, {source, installed}), root / "prefix" / "bin" / "assets");
    // Another binary path, since the assets made above would still be found from the first one.
    EXPECT_EQ(findAssetDir(root / "nowhere" / "ironshift", {root / "empty"}), root / "empty")
        << "none at all: the first fallback, so the error names a place";
}

}  // namespace
