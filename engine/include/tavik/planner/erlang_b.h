// Erlang B for real channel counts, at any size up to kMaxSize.
//
// B(x, A) = A^x e^-A / Gamma(x + 1, A)
//
// the continuous extension of (A^N / N!) / sum_{k=0..N} A^k / k!, equal to
// it for whole x. Values are within 2e-15 relative of the true blocking
// down to 1e-300 and within 1e-14 below it; blockings below the smallest
// normal extended value (about 3.4e-4932) are returned as 0.
#pragma once

#include "tavik/planner/real.h"

#include <cstdint>

namespace tavik::planner {

// A dimensioning answer: the smallest whole count meeting the target, the
// real count at which the target is met exactly, and the blocking at the
// whole count.
struct ChannelSolution {
    int64_t channels = 0;
    double fractional = 0;
    Real blocking = 0;
};

// B(channels, traffic). Domain: 0 <= channels <= kMaxSize, real;
// 0 < traffic <= kMaxSize. B(0, A) = 1. Raises DomainError outside it.
Real ErlangB(double channels, double traffic);

// The smallest whole N with B(N, traffic) <= target, and the real x with
// B(x, traffic) = target. Domain: 0 < traffic <= kMaxSize, 0 < target < 1.
// Raises DomainError outside it and UnreachableTarget when N would exceed
// kMaxSize.
ChannelSolution ErlangBChannels(double traffic, double target);

// The largest traffic A with B(channels, A) <= target, that is the A where
// B(channels, A) = target. Domain: 0 < channels <= kMaxSize, real;
// 0 < target < 1. Raises DomainError outside it (channels = 0 blocks every
// call at any traffic) and UnreachableTarget when A would exceed kMaxSize.
double ErlangBTraffic(double channels, double target);

} // namespace tavik::planner
