// Values of the 80-bit extended format by their bits, and back, on any long
// double that holds them all (the x87 format itself, or IEEE quad): through
// ldexp and frexp, which are exact for these values, not through the layout.
#pragma once

#include "tavik/extended.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

namespace bits80 {

using tavik::Extended;

constexpr int kBias = 16383;
constexpr int kMinNormal = 1 - kBias; // 2^-16382
constexpr int kDenormalScale = kBias - 1 + 63;

// The value of sign-and-biased-exponent `top` and 64-bit significand `m`.
inline Extended FromBits(uint16_t top, uint64_t m) {
    const int e = top & 0x7fff;
    const Extended v =
        std::ldexp(static_cast<Extended>(m), e == 0 ? -kDenormalScale : e - kBias - 63);
    return top & 0x8000 ? -v : v;
}

// "eeee:mmmmmmmmmmmmmmmm" in hex, or what keeps a value from being one of
// the format's.
inline std::string Bits(Extended x) {
    if (!std::isfinite(x)) {
        return std::isnan(x) ? "nan" : "inf";
    }
    unsigned top = std::signbit(x) ? 0x8000 : 0;
    const Extended a = std::fabs(x);
    Extended m = 0;
    if (a != 0) {
        int e = 0;
        const Extended f = std::frexp(a, &e); // a = f x 2^e, 1/2 <= f < 1
        if (e - 1 >= kMinNormal) {
            top |= static_cast<unsigned>(e - 1 + kBias);
            m = std::ldexp(f, 64);
        } else {
            m = std::ldexp(a, kDenormalScale);
        }
        if (m != std::trunc(m)) {
            return "not an 80-bit value";
        }
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", top,
                  static_cast<unsigned long long>(static_cast<uint64_t>(m)));
    return text;
}

// Reads Bits's text; false when it is not one.
inline bool Read(const std::string& text, Extended& x) {
    unsigned top = 0;
    unsigned long long m = 0;
    char colon = 0;
    if (text.size() != 21 || std::sscanf(text.c_str(), "%4x%c%16llx", &top, &colon, &m) != 3 ||
        colon != ':') {
        return false;
    }
    x = FromBits(static_cast<uint16_t>(top), m);
    return true;
}

// The nearest 80-bit value, ties to even (an 80-bit value stays as it is).
inline Extended Nearest(Extended x) {
    if (x == 0 || !std::isfinite(x)) {
        return x;
    }
    int e = 0;
    std::frexp(x, &e);
    const int scale = e - 1 >= kMinNormal ? 64 - e : kDenormalScale;
    return std::ldexp(std::nearbyint(std::ldexp(x, scale)), -scale);
}

// The next 80-bit value above a finite one.
inline Extended NextUp(Extended x) {
    if (x == 0) {
        return std::ldexp(Extended{1}, -kDenormalScale);
    }
    int e = 0;
    // A power of two below zero has a finer step just above it.
    const bool below = std::frexp(x, &e) == -0.5L;
    const int step = (e - 1 >= kMinNormal ? e - 64 : -kDenormalScale) - (below ? 1 : 0);
    return x + std::ldexp(Extended{1}, step < -kDenormalScale ? -kDenormalScale : step);
}

} // namespace bits80
