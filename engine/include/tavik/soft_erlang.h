// The calculator engine on MPFR, beside the x87 one in the same program:
// the functions of erlang.h, the same formulas, rounded by SoftArithmetic.
// Where TAVIK_SOFT_EXTENDED is on, erlang.h's functions are these.
#pragma once

#include "tavik/extended.h"

#include <cstdint>

namespace tavik::soft {

Extended Factorial(int32_t n);
Extended IntegerPower(Extended base, int32_t exponent);
Extended BlockingProbability(int32_t n, Extended a);
int32_t FindChannelCount(Extended a, Extended target);
Extended FindOfferedTraffic(int32_t n, Extended target);
Extended FindOfferedTrafficPrecise(int32_t n, Extended target);

} // namespace tavik::soft
