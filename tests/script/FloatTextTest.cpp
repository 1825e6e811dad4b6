// Floats in the runner's messages: the fewest digits that read back, fixed or with an exponent by
// the size of the number, and the powers of two whose nearest short decimal falls just outside.

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>

#include "platform/script/FloatText.h"

namespace {

float fromBits(std::uint32_t bits) {
    float f = 0.0f;
    std::memcpy(&f, &bits, sizeof f);
    return f;
}

TEST(FloatText, WritesEachKindOfFloat) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    constexpr float nan = std::numeric_limits<float>::quiet_NaN();
    const struct {
        float value;
        const char* text;
    } cases[] = {
        {0.0f, "0"}, {-0.0f, "-0"}, {1.0f, "1"}, {-1.0f, "-1"}, {0.1f, "0.1"}, {-2.25f, "-2.25"},
        {0.1f + 0.2f, "0.3"}, {1.0f / 3.0f, "0.33333334"}, {3.14159265f, "3.1415927"},
        // Fixed up to 1e16, not the shorter exponent form.
        {100.0f, "100"}, {100000.0f, "100000"}, {1e7f, "10000000"}, {123456789.0f, "123456790"},
        {16777217.0f, "16777216"}, {1e15f, "1000000000000000"}, {9.999999e15f, "9999999000000000"},
        {1e16f, "1e+16"}, {-1e16f, "-1e+16"},
        // Fixed down to 1e-4, an exponent of at least two digits below.
        {1e-4f, "0.0001"}, {0.00012345f, "0.00012345"}, {2.5e-3f, "0.0025"}, {1e-5f, "1e-05"}, {1.5e-7f, "1.5e-07"},
        {FLT_EPSILON, "1.1920929e-07"}, {FLT_MAX, "3.4028235e+38"}, {-FLT_MAX, "-3.4028235e+38"},
        {FLT_MIN, "1.1754944e-38"}, {fromBits(0x00400000), "5.877472e-39"}, {1e-40f, "1e-40"},
        {std::numeric_limits<float>::denorm_min(), "1e-45"},
        // Powers of two where printf's nearest 8-digit decimal does not read back, and the one above does.
        {std::ldexp(1.0f, -96), "1.2621775e-29"}, {std::ldexp(1.0f, 87), "1.5474251e+26"},
        {-std::ldexp(1.0f, 90), "-1.2379401e+27"},
        {inf, "inf"}, {-inf, "-inf"}, {nan, "nan"}, {-nan, "-nan"},
    };
    for (const auto& c : cases) EXPECT_EQ(iron::floatText(c.value), c.text);
}

// Every power of two with its neighbours, and a stride across all finite floats, read back as
// themselves.
TEST(FloatText, ReadsBackAsTheSameFloat) {
    auto readsBack = [](std::uint32_t bits) {
        const float f = fromBits(bits);
        if (!std::isfinite(f)) return;
        const std::string text = iron::floatText(f);
        const float back = std::strtof(text.c_str(), nullptr);
        EXPECT_EQ(std::memcmp(&back, &f, sizeof f), 0) << text << " for bits " << bits;
    };
    for (std::uint32_t exponent = 0; exponent < 512; ++exponent) {
        for (std::uint32_t near = 0; near < 3; ++near) {
            readsBack((exponent << 23) + near);
            readsBack((exponent << 23) - near);
        }
    }
    for (std::uint64_t bits = 0; bits <= 0xffffffffu; bits += 65521) readsBack(static_cast<std::uint32_t>(bits));
}

}  // namespace
