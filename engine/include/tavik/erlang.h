// Erlang B blocking and the two searches built on it.
//
// B(N, A) = (A^N / N!) / (A^0/0! + A^1/1! + ... + A^N/N!)
//
// The blocking is evaluated straight from this textbook form in extended
// precision, with the order of every rounding fixed (see erlang.cpp), so the
// last bits of every value, and with them where the searches stop, are
// reproducible. The extended range is the only limit: inputs are not
// range-checked and a result that leaves the range raises EOverflow.
#pragma once

#include "tavik/extended.h"

#include <cstdint>

namespace tavik {

// n! as the ascending product 1 x 2 x ... x n, each product rounded.
// Domain: any n; returns 1 for n <= 0. Finite up to n = 1754; from 1755 on
// raises EOverflow.
Extended Factorial(int32_t n);

// base^exponent by repeated squaring, the exponent's bits consumed from the
// least significant end; a negative exponent gives 1 / base^|exponent|.
// Returns 1 for exponent 0, 0^0 included. Raises EOverflow when a square or
// product leaves the range, EZeroDivide for 0 to a negative power.
Extended IntegerPower(Extended base, int32_t exponent);

// B(n, a), the probability that a call offered to n channels carrying a
// erlangs finds them all busy. B(0, a) = 1; B(n, 0) = 0 for 1 <= n <= 1754.
// Raises EOverflow when a power, factorial or sum leaves the range (every
// n >= 1755 does), and EZeroDivide (or EOverflow) for n < 0, whose sum is 0.
Extended BlockingProbability(int32_t n, Extended a);

// The smallest n >= 1 with B(n, a) <= target, searched upwards from 1.
// Never met targets (negative ones with a > 0, say) end in EOverflow once the
// factorials overflow at n = 1755.
int32_t FindChannelCount(Extended a, Extended target);

// The offered traffic at which n channels give the target blocking, by
// bisection over [0, 2n]; stops when the blocking at the probe is within a
// relative 1e-4 of the target and returns the midpoint of the narrowed bracket.
// Raises EIntOverflow when 2n does not fit 32 bits, EZeroDivide for a target of
// 0, and ENoConvergence where the bisection could never stop (n = 0 with most
// positive targets, targets above B(n, 2n)).
Extended FindOfferedTraffic(int32_t n, Extended target);

// The largest traffic whose blocking on n channels does not exceed the target,
// to the last bit of the extended format: a full bisection over
// [0, n / (1 - target)]. Domain: n >= 1 and 0 < target < 1; anything else
// raises EOutOfDomain. Overflowing probes raise EOverflow.
Extended FindOfferedTrafficPrecise(int32_t n, Extended target);

} // namespace tavik
