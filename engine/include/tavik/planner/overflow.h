// Overflow traffic: the calls a loss group cannot carry, offered on to an
// overflow group.
//
// The overflow of N channels offered A erlangs has (Riordan)
//
//   mean      m = A B(N, A)
//   variance  v = m (1 - m + A / (N + 1 - A + m))
//
// and peakedness z = v / m >= 1; N may be real. Independent parcels add their
// means and their variances. An overflow group of n channels offered such
// peaked traffic loses, by
//
//   equivalent random (Wilkinson)  A* B(N* + n, A*) / M, where the real group
//                                  N*, A* has overflow moments exactly M, V;
//   Rapp                           the same with Rapp's closed-form A*, N*;
//   Hayward                        B(n / z, M / z).
//
// The exact loss follows the chain of every primary group and the overflow
// group, which needs the parcels themselves rather than their moments.
#pragma once

#include "tavik/planner/erlang_b.h"

#include <cstdint>
#include <span>

namespace tavik::planner {

struct OverflowMoments {
    Real mean = 0;       // m
    Real variance = 0;   // v
    Real peakedness = 1; // z = v / m; 1 where nothing overflows
};

// A primary group and the traffic offered to it.
struct OverflowParcel {
    double channels = 0;
    double traffic = 0;
};

// The overflow moments of channels offered traffic. Domain: 0 <= channels <=
// kMaxSize, real; 0 <= traffic <= kMaxSize (no traffic overflows nothing).
// Within 1e-14 relative of the true moments.
OverflowMoments Overflow(double channels, double traffic);

// The moments of independent parcels' overflows together: their means and
// their variances added. None gives no overflow.
OverflowMoments Overflow(std::span<const OverflowParcel> parcels);

// A real group whose overflow stands for a peaked traffic.
struct EquivalentGroup {
    double traffic = 0;  // A*
    double channels = 0; // N*
};

// The equivalent random group: A*, N* whose overflow has exactly the mean
// and variance given, by Newton in two dimensions from Rapp's values. Domain:
// 0 < mean <= kMaxSize; variance >= mean, finite (smooth traffic, z < 1, has
// no such group: Rule::Peaked); variance = mean is Poisson traffic, N* = 0
// and A* = mean. Raises DomainError with Rule::EquivalentSize where A* or N*
// would exceed kMaxSize.
EquivalentGroup EquivalentRandom(double mean, double variance);

// Rapp's approximation of it: A* = V + 3z(z - 1), N* = A*(M + z)/(M + z - 1)
// - M - 1, and N* no less than 0. Domain as EquivalentRandom.
EquivalentGroup RappGroup(double mean, double variance);

// How an overflow group is dimensioned. Exact needs the offered parcels and
// is not answered from moments: the moment forms below refuse it with
// DomainError(Input::OverflowMethod, Rule::NeedsParcels).
enum class OverflowMethod : std::uint8_t { EquivalentRandom, Rapp, Hayward, Exact };

struct OverflowFigures {
    Real loss = 0;        // the traffic lost over the traffic offered to the group
    Real lostTraffic = 0; // loss times the mean
};

// The loss of channels (real, 0 <= n <= kMaxSize) offered peaked traffic of
// this mean and variance. EquivalentRandom and Rapp need variance >= mean;
// Hayward takes smooth traffic too (z > 0), with n / z and M / z within
// kMaxSize.
OverflowFigures OverflowLoss(double mean, double variance, double channels, OverflowMethod method);

// The smallest whole n >= 0 whose loss is at most the target, the real n
// where the method's loss equals it (0 where none is needed), and the loss at
// n. Domain: as OverflowLoss, 0 < target < 1. Raises UnreachableTarget when n
// would exceed kMaxSize.
ChannelSolution OverflowChannels(double mean, double variance, double target,
                                 OverflowMethod method);

} // namespace tavik::planner
