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
// is not. On MPFR, long double only carries the values: it must hold every
// 80-bit value exactly, and all rounding happens in the soft operations.
#pragma once

#include "tavik/errors.h"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#if (defined(__x86_64__) || defined(__i386__)) && LDBL_MANT_DIG == 64 && LDBL_MAX_EXP == 16384
#define TAVIK_X87_LONG_DOUBLE 1
#endif

namespace tavik {

using Extended = long double;

#if defined(TAVIK_SOFT_EXTENDED)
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

inline Extended CheckedResult(Extended r) {
    if (std::isinf(r)) {
        throw EOverflow();
    }
    if (std::isnan(r)) {
        throw EInvalidOp();
    }
    return r;
}

// A zero divisor raises before anything is computed, in both arithmetics.
inline void CheckDivisor(Extended a, Extended b) {
    if (b == 0) {
        if (a == 0 || std::isnan(a)) {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
}

#if defined(TAVIK_X87_LONG_DOUBLE)
// The x87 unit: every result rounded to the 64-bit significand by the
// hardware, under the precision control InitFloatingPoint sets.
struct HardwareArithmetic {
    static Extended Add(Extended a, Extended b) { return CheckedResult(a + b); }
    static Extended Sub(Extended a, Extended b) { return CheckedResult(a - b); }
    static Extended Mul(Extended a, Extended b) { return CheckedResult(a * b); }
    static Extended Div(Extended a, Extended b) {
        CheckDivisor(a, b);
        return CheckedResult(a / b);
    }
    static Extended Round(Extended a) { return a; }
};
#endif

// The same four operations on MPFR (soft_extended.cpp, library tavik_soft):
// 64-bit precision, the 80-bit exponent range with its denormals, round to
// nearest even.
struct SoftArithmetic {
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
} // namespace tavik
