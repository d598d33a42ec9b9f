// The extended real of the engine and its checked arithmetic.
//
// Extended is the x87 80-bit double-extended format. Every operation of the
// engine goes through the helpers below so that the first operation whose
// result leaves the extended range, or has no value, raises its typed error.
// Underflow and inexact results stay silent (denormals and zero are fine).
// Operands are always finite: nothing that produces an infinity or a NaN gets
// past these checks, so testing the result is enough.
#pragma once

#include "tavik/errors.h"

#include <cmath>
#include <cstdint>
#include <limits>

namespace tavik {

using Extended = long double;

static_assert(std::numeric_limits<Extended>::digits == 64,
              "the engine needs the x87 80-bit format with a 64-bit significand");
static_assert(std::numeric_limits<Extended>::max_exponent == 16384,
              "the engine needs the 15-bit exponent of the x87 extended format");

// Puts the floating-point unit into the state the engine relies on:
// 64-bit significand precision and round to nearest, ties to even.
// Faults are detected by the checked operations below, so the hardware
// exceptions stay masked and no signal is ever delivered.
void InitFloatingPoint();

// Clears any pending floating-point status and restores InitFloatingPoint's
// state. Whoever catches an engine error calls this before going on.
void ResetFloatingPoint();

namespace checked {

inline Extended Result(Extended r) {
    if (std::isinf(r)) {
        throw EOverflow();
    }
    if (std::isnan(r)) {
        throw EInvalidOp();
    }
    return r;
}

inline Extended Add(Extended a, Extended b) {
    return Result(a + b);
}
inline Extended Sub(Extended a, Extended b) {
    return Result(a - b);
}
inline Extended Mul(Extended a, Extended b) {
    return Result(a * b);
}

inline Extended Div(Extended a, Extended b) {
    if (b == 0) {
        if (a == 0 || std::isnan(a)) {
            throw EInvalidOp();
        }
        throw EZeroDivide();
    }
    return Result(a / b);
}

} // namespace checked
} // namespace tavik
