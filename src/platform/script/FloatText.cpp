#include "platform/script/FloatText.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace iron {

namespace {

// A positive decimal: digits d0 d1 d2 ... meaning d0.d1d2... x 10^exponent.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

float readBack(const Decimal& d) {
    const std::string text = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e" + std::to_string(d.exponent);
    return std::strtof(text.c_str(), nullptr);
}

// The next decimal with as many digits above `d` (9.99 -> 10.0).
Decimal nextUp(Decimal d) {
    std::size_t i = d.digits.size();
    while (i > 0 && d.digits[i - 1] == '9') d.digits[--i] = '0';
    if (i > 0) {
        ++d.digits[i - 1];
    } else {
        d.digits.insert(d.digits.begin(), '1');
        d.digits.pop_back();
        ++d.exponent;
    }
    return d;
}

// The fewest digits that read back as `magnitude` (finite, above zero), and of those the closest.
// printf rounds to the nearest decimal of each length; that one reads back whenever one of its
// length does, except at a power of two, whose gap to the float below is half the gap above: the
// nearest can fall just outside below while the next one up still reads back.
Decimal shortest(float magnitude) {
    for (int length = 1;; ++length) {
        char text[32];
        std::snprintf(text, sizeof text, "%.*e", length - 1, static_cast<double>(magnitude));
        const std::string written(text);
        const std::size_t e = written.find('e');
        const Decimal nearest{written.substr(0, 1) + (e > 2 ? written.substr(2, e - 2) : ""),
                              std::atoi(written.c_str() + e + 1)};
        const float back = readBack(nearest);
        if (back == magnitude) return nearest;
        if (back < magnitude) {
            const Decimal up = nextUp(nearest);
            if (readBack(up) == magnitude) return up;
        }
    }
}

}  // namespace

std::string floatText(float value) {
    if (std::isnan(value)) return std::signbit(value) ? "-nan" : "nan";
    if (std::isinf(value)) return value < 0 ? "-inf" : "inf";
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0.0f) return out + "0";

    Decimal d = shortest(std::fabs(value));
    while (d.digits.size() > 1 && d.digits.back() == '0') d.digits.pop_back();
    const std::string& digits = d.digits;
    const int count = static_cast<int>(digits.size());
    if (d.exponent < -4 || d.exponent >= 16) {
        out += digits.substr(0, 1);
        if (count > 1) {
            out += '.';
            out.append(digits, 1);
        }
        char exponent[16];
        std::snprintf(exponent, sizeof exponent, "e%c%02d", d.exponent < 0 ? '-' : '+', std::abs(d.exponent));
        return out + exponent;
    }
    if (d.exponent < 0) return out + "0." + std::string(static_cast<std::size_t>(-d.exponent - 1), '0') + digits;
    const auto whole = static_cast<std::size_t>(d.exponent + 1);
    if (digits.size() <= whole) return out + digits + std::string(whole - digits.size(), '0');
    return out + digits.substr(0, whole) + "." + digits.substr(whole);
}

}  // namespace iron
