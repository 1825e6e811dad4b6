// An offscreen frame larger than the driver draws into or the machine can hold is cut down to the
// largest of its shape that fits, and the reason is named.

#include <gtest/gtest.h>

#include <string>

#include "platform/app/host/FrameSizeLimit.h"

namespace apptest {
namespace {

struct SizeCase {
    const char* name;
    glm::ivec2 asked;
    iron::FrameSizeLimits limits;
    glm::ivec2 size;
    const char* why;  // the start of the reason; "" when the size stands
};

class FrameSizeLimit : public testing::TestWithParam<SizeCase> {};

TEST_P(FrameSizeLimit, CutsToTheLargestOfItsShapeThatFits) {
    const SizeCase& c = GetParam();
    std::string why;
    const glm::ivec2 size = iron::capFrameSize(c.asked, c.limits, why);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(why.substr(0, std::string(c.why).size()), c.why) << why;
    EXPECT_EQ(why.empty(), std::string(c.why).empty()) << why;
    if (c.limits.memoryBytes != 0) {
        EXPECT_LE(std::uint64_t(size.x) * size.y * iron::kFrameBytesPerPixel, c.limits.memoryBytes);
    }
}

constexpr std::uint64_t kGiB = 1ull << 30;

INSTANTIATE_TEST_SUITE_P(
    Sizes, FrameSizeLimit,
    testing::Values(SizeCase{"FitsBoth", {1280, 720}, {{16384, 16384}, kGiB}, {1280, 720}, ""},
                    SizeCase{"PastTheDriver", {16384, 8192}, {{8192, 8192}, 0}, {8192, 4096}, "the GL driver's largest frame (8192x8192)"},
                    // 16384x16384 needs 5 GiB at 20 bytes a pixel; 1 GiB holds 7327x7327 of it.
                    SizeCase{"PastTheMemory", {16384, 16384}, {{16384, 16384}, kGiB}, {7327, 7327}, "what this machine can hold"},
                    SizeCase{"PastBothKeepsTheShape", {16384, 4096}, {{8192, 8192}, kGiB / 8}, {5181, 1295}, "what this machine can hold"},
                    SizeCase{"NeverBelowSixteen", {16384, 16}, {{1024, 1024}, 0}, {1024, 16}, "the GL driver's largest frame"}),
    [](const testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace apptest
