// Domain bounds that the models, the readers and the messages of every front
// end share: each is written once, here, and the messages format it.
#pragma once

namespace tavik::planner {

// Patience from this many handling times to this many: far outside, the bump
// of the wait's density is narrower than the rounding of its place, or wider
// than any sum should walk. Long, so that Erlang A compares them unrounded.
inline constexpr long double kMinPatienceRatio = 1e-4L, kMaxPatienceRatio = 1e10L;

// A day file's cells: calls in an interval, and any time in seconds.
inline constexpr double kMaxCalls = 1e12;
inline constexpr double kMaxSeconds = 1e7;

// Numbers are written as plain decimals from kPlainDecimalLeast to below
// kPlainDecimalLimit in size, with an exponent outside: 1e16 is past the
// digits a double holds, so its plain text would show digits it has not.
inline constexpr double kPlainDecimalLeast = 1e-5, kPlainDecimalLimit = 1e16;

// The steps each stage of the queues' traffic search may take: bracketing
// from 1e-308 erlangs to 10^8 takes about 260, Brent a few dozen.
inline constexpr int kCapacityIterations = 300;

} // namespace tavik::planner
