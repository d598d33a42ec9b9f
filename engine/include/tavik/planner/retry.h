// Extended Erlang B: blocked callers retry.
//
// Each blocked call comes back with probability R (0 <= R < 1). The total
// offered traffic A* is the fixed point
//
//   A* = A + R A* B(N, A*)
//
// with A the fresh traffic; the blocking is B(N, A*) and the traffic lost for
// good is (1 - R) A* B(N, A*). R = 0 is Erlang B. N may be fractional.
#pragma once

#include "tavik/planner/erlang_b.h"

namespace tavik::planner {

struct RetryFigures {
    Real blocking = 0;         // B(N, A*)
    double offeredTraffic = 0; // A*, fresh traffic plus retries
    Real lostTraffic = 0;      // (1 - R) A* B(N, A*)
};

// The figures for channels N and fresh traffic A. Domain: 0 <= channels <=
// kMaxSize, 0 < traffic <= kMaxSize, 0 <= retry < 1; A* may not exceed
// kMaxSize. Raises DomainError outside it.
RetryFigures ExtendedErlangB(double channels, double traffic, double retry);

// The smallest whole N whose blocking B(N, A*) <= target, with the real x
// where it equals the target. At the target A* = A / (1 - R target) exactly,
// so this is Erlang B dimensioning at that traffic. Domain: as
// ExtendedErlangB, 0 < target < 1. Raises UnreachableTarget when N would
// exceed kMaxSize.
ChannelSolution ExtendedErlangBChannels(double traffic, double target, double retry);

// The largest fresh traffic A whose blocking on N channels is at most the
// target: A = (1 - R target) A*, with A* the Erlang B traffic of N at the
// target. Domain: 0 < channels <= kMaxSize, 0 < target < 1, 0 <= retry < 1.
double ExtendedErlangBTraffic(double channels, double target, double retry);

} // namespace tavik::planner
