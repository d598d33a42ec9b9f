// Values of the 80-bit extended format by their bits, and back: on any long
// double that holds them all (the x87 format itself, or IEEE quad) through
// ldexp and frexp, which are exact for these values, not through the layout;
// on Extended80, which is its bits, directly.
#pragma once

#include "tavik/extended.h"
#include "tavik/extended_text.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>

// A literal's value in the engine's carrier: the literal itself on a long
// double, and on Extended80 the same correctly rounded value, read at run time.
#if defined(TAVIK_EXTENDED_CLASS)
#define EXT(literal) ::bits80::Literal(#literal)
#else
#define EXT(literal) literal##L
#endif

namespace bits80 {

using tavik::Extended;

#if defined(TAVIK_EXTENDED_CLASS)
inline Extended Literal(const char* text) {
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        const auto e = tavik::literals::detail::Encode(text);
        return Extended::FromBits(static_cast<uint16_t>(e.exponent), e.significand);
    }
    return tavik::ExtendedText::Parse(text).value();
}

inline Extended FromBits(uint16_t top, uint64_t m) {
    return Extended::FromBits(top, m);
}

inline std::string Bits(Extended x) {
    if (x.IsNan() || x.IsInf()) {
        return x.IsNan() ? "nan" : "inf";
    }
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.top(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

// Every value is one of the format's.
inline Extended Nearest(Extended x) {
    return x;
}

inline Extended NextUp(Extended x) {
    const uint16_t sign = x.top() & 0x8000;
    int e = x.top() & 0x7fff;
    uint64_t m = x.significand();
    if (m == 0) {
        return FromBits(0, 1);
    }
    if (sign == 0) {
        if (++m == 0) { // past the top of the binade
            m = uint64_t{1} << 63;
            ++e;
        } else if (e == 0 && m >> 63 != 0) { // the largest denormal to the least normal
            e = 1;
        }
    } else if (m == uint64_t{1} << 63 && e > 0) {
        m = e == 1 ? m - 1 : ~uint64_t{0}; // the least normal to the largest denormal
        --e;
    } else {
        --m;
    }
    return FromBits(static_cast<uint16_t>(sign | e), m);
}
#else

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

#endif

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

} // namespace bits80

#if defined(TAVIK_EXTENDED_CLASS)
// The tests' own arithmetic on Extended80, as the engine rounds it; an
// overflow raises, where a long double would give an infinity.
namespace tavik {
inline Extended80 operator+(Extended80 a, Extended80 b) {
    return SoftArithmetic::Add(a, b);
}
inline Extended80 operator-(Extended80 a, Extended80 b) {
    return SoftArithmetic::Sub(a, b);
}
inline Extended80 operator*(Extended80 a, Extended80 b) {
    return SoftArithmetic::Mul(a, b);
}
inline Extended80 operator/(Extended80 a, Extended80 b) {
    return SoftArithmetic::Div(a, b);
}
} // namespace tavik
#endif
