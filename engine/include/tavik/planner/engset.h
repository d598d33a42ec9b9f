// Engset: a finite group of S sources on N <= S channels (Iversen,
// Teletraffic Engineering and Network Planning, chapter 8).
//
// With A the total offered traffic, each source offers alpha = A / S
// (0 < alpha < 1) and, while idle, beta = alpha / (1 - alpha). Then
//
//   time congestion  E(S, N) = C(S, N) beta^N / sum_{i=0..N} C(S, i) beta^i
//   call congestion  B(S, N) = E(S - 1, N)
//
// Call congestion is what a caller meets; time congestion is the share of
// time all channels are busy. As S grows with A fixed both tend to Erlang B.
#pragma once

#include "tavik/planner/real.h"

#include <cstdint>

namespace tavik::planner {

enum class Congestion { Call, Time };

struct EngsetFigures {
    Real timeCongestion = 0;
    Real callCongestion = 0;
};

// Both congestions. Domain: whole 1 <= sources <= kMaxSize, whole
// 0 <= channels <= sources, 0 < traffic < sources. Raises DomainError
// outside it.
EngsetFigures Engset(double sources, double channels, double traffic);

struct EngsetChannels {
    int64_t channels = 0; // the smallest whole N with the congestion <= target
    Real congestion = 0;
};

// The smallest N <= S whose chosen congestion is at most the target.
// Domain: as Engset, 0 < target < 1. Raises UnreachableTarget when even
// N = S exceeds it (time congestion alpha^S).
EngsetChannels EngsetChannelsFor(double sources, double traffic, double target,
                                 Congestion congestion = Congestion::Call);

// The largest total traffic A < S whose chosen congestion on N channels is
// at most the target, that is where it equals the target. Domain: as
// Engset with 1 <= channels, 0 < target < 1. Raises UnreachableTarget for
// call congestion with N = S, which is 0 at any traffic.
double EngsetTraffic(double sources, double channels, double target,
                     Congestion congestion = Congestion::Call);

} // namespace tavik::planner
