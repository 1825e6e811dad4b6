// The lock-on markers as shipped: a player who cannot tell their colours apart still tells the
// lock from a candidate by its outline. Both sprites are reduced to their solid rims on one grid
// and compared pixel by pixel.
#include <gtest/gtest.h>
#include <stb_image.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace uitest {
namespace {

constexpr int kGrid = 48;

// The sprite's opaque pixels (its rim), sampled onto a kGrid x kGrid grid over its whole square.
std::vector<bool> rim(const std::string& sprite) {
    const std::filesystem::path file = std::filesystem::path(IRONSHIFT_ASSET_DIR) / "sprites" / (sprite + ".png");
    int w = 0, h = 0, channels = 0;
    const std::unique_ptr<unsigned char, void (*)(void*)> pixels(stbi_load(file.c_str(), &w, &h, &channels, 4), stbi_image_free);
    if (!pixels) {
        ADD_FAILURE() << "cannot read " << file;
        return {};
    }
    std::vector<bool> out(kGrid * kGrid);
    for (int y = 0; y < kGrid; ++y) {
        for (int x = 0; x < kGrid; ++x) {
            const int sx = (2 * x + 1) * w / (2 * kGrid), sy = (2 * y + 1) * h / (2 * kGrid);
            out[y * kGrid + x] = pixels.get()[(sy * w + sx) * 4 + 3] > 160;
        }
    }
    return out;
}

TEST(MarkerShapesTest, TheLockAndACandidateDifferInOutlineNotOnlyColour) {
    const std::vector<bool> ring = rim("lock_on"), diamond = rim("locked_diamond");
    ASSERT_EQ(ring.size(), diamond.size());
    int both = 0, either = 0;
    for (std::size_t i = 0; i < ring.size(); ++i) {
        both += ring[i] && diamond[i];
        either += ring[i] || diamond[i];
    }
    ASSERT_GT(either, 0);
    // The outlines meet only where the diamond's corners touch the ring.
    EXPECT_LT(static_cast<float>(both) / static_cast<float>(either), 0.2f) << both << " of " << either;
    // A ring's rim passes through the corners' diagonals, the diamond's does not.
    const int diagonal = static_cast<int>(kGrid * 0.5f * (1.0f - 0.95f / 1.41421f));
    EXPECT_TRUE(ring[diagonal * kGrid + diagonal]);
    EXPECT_FALSE(diamond[diagonal * kGrid + diagonal]);
}

}  // namespace
}  // namespace uitest
