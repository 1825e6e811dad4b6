// The synthesised clips: every name the game uses finds one, and each is audible, never clips,
// and starts and ends without a click (or, for loops, repeats without a seam).

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "platform/audio/ClipLibrary.h"

namespace {

using namespace iron;

// Checks the synthesised clips on their raw samples, with no mixer or sound device involved. Each
// row of this type gives a clip's name, its allowed length and whether it repeats, and the first
// test measures the samples against it. The remaining tests look at the library itself: synthesis
// is repeatable, names in the catalog files resolve, and an alias leads to an existing clip.
struct ClipCase {
    const char* name;
    double minSeconds, maxSeconds;
    bool seamless;
};

TEST(ClipLibrary, EachClipIsAudibleUnclippedAndClean) {
    const ClipLibrary clips = ClipLibrary::synthesised(44100);
    const ClipCase cases[] = {
        {"click", 0.02, 0.15, false},  {"rocket_launch", 0.8, 2.5, false}, {"explosion", 1.0, 3.0, false},
        {"footsteps", 0.5, 1.5, true}, {"transform", 0.6, 2.0, false},     {"success", 0.8, 2.5, false},
        {"failure", 0.8, 2.5, false},  {"engine_hum", 1.0, 4.0, true},
    };
    // Ties the table to the library: a clip added there without a row here fails, rather than
    // going unmeasured.
    ASSERT_EQ(clips.names().size(), std::size(cases));
    for (const ClipCase& c : cases) {
        SCOPED_TRACE(c.name);
        const ClipData* clip = clips.find(c.name);
        ASSERT_NE(clip, nullptr);
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_GE(clip->seconds(), c.minSeconds);
        EXPECT_LE(clip->seconds(), c.maxSeconds);
        EXPECT_EQ(clip->seamless, c.seamless);

        // The biggest step between neighbouring samples is the yardstick for the loop seam below.
        int loudest = 0, biggestStep = 0;
        for (std::size_t i = 0; i < clip->samples.size(); ++i) {
            loudest = std::max(loudest, std::abs(static_cast<int>(clip->samples[i])));
            if (i > 0) biggestStep = std::max(biggestStep, std::abs(clip->samples[i] - clip->samples[i - 1]));
        }
        // In whole numbers the peak must lie above 5461 and below 24575, roughly a sixth to three
        // quarters of full scale.
        EXPECT_GT(loudest, 32767 / 6) << "loud enough to hear";
        EXPECT_LT(loudest, 32767 * 3 / 4) << "headroom for overlapping sounds";
        const int first = clip->samples.front(), last = clip->samples.back();
        if (c.seamless) {
            // A loop may start and end away from zero. With a last sample of 1000, a first of 1200
            // and a biggest inner step of 250, the jump of 200 passes.
            EXPECT_LE(std::abs(first - last), biggestStep)
                << "the jump from the end back to the start is no bigger than any step inside";
        } else {
            // 330 is about one percent of full scale.
            EXPECT_LT(std::abs(first), 330) << "starts near silence";
            EXPECT_LT(std::abs(last), 330) << "ends near silence";
        }
    }
}

TEST(ClipLibrary, SameClipsEveryTime) {
    const ClipLibrary a = ClipLibrary::synthesised(22050), b = ClipLibrary::synthesised(22050);
    for (const std::string& name : a.names()) EXPECT_EQ(a.find(name)->samples, b.find(name)->samples) << name;
    EXPECT_EQ(a.find("click")->sampleRate, 22050);
}

// Every clip the asset catalog lets scenes name has a sound (a name with none would play silent).
TEST(ClipLibrary, EveryCatalogClipHasASound) {
    const ClipLibrary clips = ClipLibrary::synthesised();
    // Counted so that the test cannot pass by finding no names at all.
    int named = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(IRONSHIFT_ASSET_DIR) / "catalog")) {
        std::ifstream in(entry.path());
        const nlohmann::json catalog = nlohmann::json::parse(in);
        // Must come before the lookup: operator[] on a const json object does not allow a missing
        // key.
        if (!catalog.contains("AudioClip")) continue;
        for (const auto& name : catalog["AudioClip"]) {
            ++named;
            EXPECT_NE(clips.find(name.get<std::string>()), nullptr) << name << " in " << entry.path().filename();
        }
    }
    EXPECT_GT(named, 0);
    EXPECT_EQ(clips.find("no such clip"), nullptr);
}

TEST(ClipLibrary, AnotherNameNeedsAClip) {
    ClipLibrary clips;
    EXPECT_THROW(clips.alias("boom", "explosion"), std::invalid_argument);
    clips.add("explosion", ClipData{});
    clips.alias("boom", "explosion");
    EXPECT_EQ(clips.find("boom"), clips.find("explosion"));
    // An alias is left out of names() and appears only in allNames().
    EXPECT_EQ(clips.names(), std::vector<std::string>{"explosion"});
    EXPECT_EQ(clips.allNames(), (std::vector<std::string>{"boom", "explosion"}));
}

}  // namespace
