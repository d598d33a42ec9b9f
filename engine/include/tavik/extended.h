// The extended real of the engine and its checked arithmetic.
//
// Extended holds a value of the x87 80-bit double-extended format. Every
// operation of the calculator engine goes through the helpers below so that
// the first operation whose result leaves the extended range, or has no
// value, raises its typed error. Underflow and inexact results stay silent
// (denormals and zero are fine). Operands are always finite: nothing that
// produces an infinity or a NaN gets past these checks, so testing the result
// is enough.
//
// Two implementations round alike, bit for bit: the x87 unit itself, where
// long double is its 80-bit format, and MPFR (TAVIK_SOFT_EXTENDED), where it
// is not. On MPFR, long double carries the values where it can hold every
// 80-bit value exactly (x86, IEEE quad), and Extended80 carries their bits
// where it cannot (TAVIK_EXTENDED_CLASS); all rounding happens in the soft
// operations.
#pragma once

#include "tavik/errors.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <type_traits>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define TAVIK_X87_LONG_DOUBLE 1
#endif

#if defined(TAVIK_EXTENDED_CLASS)
#include "tavik/extended80.h"
#if !defined(TAVIK_SOFT_EXTENDED)
#error "the 80-bit values carried as bits are computed with MPFR alone"
#endif
#endif

namespace tavik {

inline bool IsNan(long double x) {
    return std::isnan(x);
}
inline bool IsInf(long double x) {
    return std::isinf(x);
}
inline bool SignBit(long double x) {
    return std::signbit(x);
}
inline long double Abs(long double x) {
    return std::fabs(x);
}
inline long double Trunc(long double x) {
    return std::trunc(x);
}

#if defined(TAVIK_EXTENDED_CLASS)
using Extended = Extended80;

constexpr bool IsNan(Extended x) {
    return x.IsNan();
}
constexpr bool IsInf(Extended x) {
    return x.IsInf();
}
constexpr bool SignBit(Extended x) {
    return x.SignBit();
}
constexpr Extended Abs(Extended x) {
    return Extended80::FromBits(static_cast<uint16_t>(x.top() & ~Extended80::kSign),
                                x.significand());
}
// Toward zero, exact: the fraction bits of the significand cleared.
constexpr Extended Trunc(Extended x) {
    const int exponent = (x.top() & Extended80::kExponentMask) - Extended80::kBias;
    if (exponent >= 63 || x.IsNan() || x.IsInf()) {
        return x;
    }
    if (exponent < 0) {
        return Extended80::FromBits(static_cast<uint16_t>(x.top() & Extended80::kSign), 0);
    }
    const uint64_t whole = ~uint64_t{0} << (63 - exponent);
    return Extended80::FromBits(x.top(), x.significand() & whole);
}
#else
using Extended = long double;
#endif

#if defined(TAVIK_EXTENDED_CLASS)
#elif defined(TAVIK_SOFT_EXTENDED)
static_assert(std::numeric_limits<Extended>::digits >= 64 &&
                  std::numeric_limits<Extended>::max_exponent >= 16384 &&
                  std::numeric_limits<Extended>::min_exponent -
                          std::numeric_limits<Extended>::digits <=
                      -16445,
              "long double must hold every value of the 80-bit format, denormals included");
#else
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the engine needs the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "the engine needs the 15-bit exponent of the x87 extended format");
#endif

// Puts the floating-point unit into the state the engine relies on:
// 64-bit significand precision and round to nearest, ties to even.
// Faults are detected by the checked operations below, so the hardware
// exceptions stay masked and no signal is ever delivered.
void InitFloatingPoint();

// Clears any pending floating-point status and restores InitFloatingPoint's
// state. Whoever catches an engine error calls this before going on.
void ResetFloatingPoint();

template <class Value> Value CheckedResult(Value r) {
    if (IsInf(r)) {
        throw EOverflow();
    }
    if (IsNan(r)) {
        throw EInvalidOp();
    }
    return r;
}

// A zero divisor raises before anything is computed, in both arithmetics.
template <class Value> void CheckDivisor(Value a, Value b) {
    if (b == 0) {
        if (a == 0 || IsNan(a)) {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
}

#if defined(TAVIK_X87_LONG_DOUBLE)
// The x87 unit: every result rounded to the 64-bit significand by the
// hardware, under the precision control InitFloatingPoint sets.
// Its values are long double even where Extended80 carries the engine's.
struct HardwareArithmetic {
    using Value = long double;
    static Value Add(Value a, Value b) { return CheckedResult(a + b); }
    static Value Sub(Value a, Value b) { return CheckedResult(a - b); }
    static Value Mul(Value a, Value b) { return CheckedResult(a * b); }
    static Value Div(Value a, Value b) {
        CheckDivisor(a, b);
        return CheckedResult(a / b);
    }
    static Value Round(Value a) { return a; }
};
#endif

// The same four operations on MPFR (soft_extended.cpp, library tavik_soft):
// 64-bit precision, the 80-bit exponent range with its denormals, round to
// nearest even.
struct SoftArithmetic {
    using Value = Extended;
    static Extended Add(Extended a, Extended b);
    static Extended Sub(Extended a, Extended b);
    static Extended Mul(Extended a, Extended b);
    static Extended Div(Extended a, Extended b);
    // The nearest 80-bit value: the engine's inputs go through it, so that a
    // wider long double that is none is compared as it is computed with.
    // Every 80-bit value stays as it is.
    static Extended Round(Extended a);
};

#if defined(TAVIK_SOFT_EXTENDED)
using Arithmetic = SoftArithmetic;
#else
using Arithmetic = HardwareArithmetic;
#endif

namespace checked {

inline Extended Add(Extended a, Extended b) {
    return Arithmetic::Add(a, b);
}
inline Extended Sub(Extended a, Extended b) {
    return Arithmetic::Sub(a, b);
}
inline Extended Mul(Extended a, Extended b) {
    return Arithmetic::Mul(a, b);
}
inline Extended Div(Extended a, Extended b) {
    return Arithmetic::Div(a, b);
}

} // namespace checked

// An exact 80-bit constant in either carrier: 0x1.8p-3_ext, or an integer
// such as 3_ext. Hexadecimal, so that the value is the one written; a
// constant that is no 80-bit value does not compile.
namespace literals {
namespace detail {

constexpr int HexDigit(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// value = significand x 2^(exponent - 16383 - 63), the 80-bit encoding
// (exponent 0 for a denormal, whose scale is that of exponent 1).
struct Encoding {
    uint64_t significand = 0;
    int exponent = 0;
};

// The binary exponent after the 'p' of a hexadecimal constant.
constexpr int BinaryExponent(const char* p) {
    const bool negative = *p == '-';
    p += (*p == '-' || *p == '+') ? 1 : 0;
    if (*p == 0) {
        throw "the binary exponent has no digits";
    }
    int x = 0;
    for (; *p != 0; ++p) {
        if (*p < '0' || *p > '9' || x > 100000) {
            throw "the binary exponent is not a decimal number";
        }
        x = x * 10 + (*p - '0');
    }
    return negative ? -x : x;
}

// hi:lo x 2^e as an 80-bit encoding, exactly or not at all.
constexpr Encoding Normalised(uint64_t hi, uint64_t lo, int e) {
    if (hi == 0 && lo == 0) {
        return {};
    }
    // To 64 bits with the top one set, dropping only zeros.
    while (hi != 0) {
        if ((lo & 1) != 0) {
            throw "the constant has more than 64 significant bits";
        }
        lo = lo >> 1 | hi << 63;
        hi >>= 1;
        ++e;
    }
    uint64_t m = lo;
    while (m >> 63 == 0) {
        m <<= 1;
        --e;
    }
    Encoding out{m, 16383 + 63 + e};
    if (out.exponent >= 0x7fff) {
        throw "the constant overflows the 80-bit range";
    }
    if (out.exponent <= 0) {
        const int right = 1 - out.exponent;
        if (right > 63 || (out.significand & ((uint64_t{1} << right) - 1)) != 0) {
            throw "the constant is below the 80-bit range's last bit";
        }
        out.significand >>= right;
        out.exponent = 0;
    }
    return out;
}

constexpr Encoding Encode(const char* s) {
    // The digits as a 128-bit integer hi:lo (no __int128 on 32-bit machines).
    uint64_t hi = 0;
    uint64_t lo = 0;
    int e = 0;
    const bool hex = s[0] == '0' && (s[1] == 'x' || s[1] == 'X');
    if (!hex && s[0] == '0' && s[1] != 0) {
        throw "an octal constant is not read"; // 010 is 8 in C++
    }
    const char* p = hex ? s + 2 : s;
    bool point = false;
    for (; *p != 0 && *p != 'p' && *p != 'P'; ++p) {
        if (*p == '.' && hex && !point) {
            point = true;
            continue;
        }
        const int d = HexDigit(*p);
        if (d < 0 || (!hex && d > 9)) {
            throw "an extended constant is hexadecimal or a decimal integer";
        }
        if (hex) {
            if (hi >> 56 != 0) {
                throw "the constant has too many digits";
            }
            hi = hi << 4 | lo >> 60;
            lo = lo << 4 | static_cast<uint64_t>(d);
            e -= point ? 4 : 0;
        } else {
            if (lo > (~uint64_t{0} - static_cast<uint64_t>(d)) / 10) {
                throw "the integer has more than 64 bits";
            }
            lo = lo * 10 + static_cast<uint64_t>(d);
        }
    }
    if (*p != 0) {
        if (!hex) {
            throw "a decimal integer has no binary exponent";
        }
        e += BinaryExponent(p + 1);
    }
    return Normalised(hi, lo, e);
}

} // namespace detail

// The constant in the carrier T: long double, or Extended80.
template <class T> consteval T Exact(const char* s) {
    const detail::Encoding x = detail::Encode(s);
    if constexpr (std::is_same_v<T, long double>) {
        // Exact: the significand fits, and halving a value that has a
        // denormal encoding keeps every bit down to that denormal.
        T v = static_cast<T>(x.significand);
        for (int k = (x.exponent == 0 ? 1 : x.exponent) - 16383 - 63; k != 0;) {
            v *= k > 0 ? 2 : 0.5L;
            k += k > 0 ? -1 : 1;
        }
        return v;
    } else {
        return T::FromBits(static_cast<uint16_t>(x.exponent), x.significand);
    }
}

consteval Extended operator""_ext(const char* s) {
    return Exact<Extended>(s);
}

} // namespace literals
} // namespace tavik
