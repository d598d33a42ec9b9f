// The traffic direction of the queues: the largest traffic N agents take
// while one target holds, for callers who have checked the domain.
#pragma once

#include "tavik/planner/errors.h"
#include "tavik/planner/real.h"

#include "blocking.h"
#include "roots.h"

#include <cmath>
#include <limits>
#include <utility>

namespace tavik::planner::detail {

// The least traffic a solve reports; below it UnreachableTarget.
inline constexpr double kLeastTraffic = std::numeric_limits<double>::min();

// The root of gap, a function of the traffic that falls as the traffic
// rises and is >= 0 exactly where the target holds, searched from start:
// down by factors of 16 until the target holds, then up towards ceiling.
// Where the ceiling is open (Erlang C's stability, a < N) the idle traffic
// ceiling - a is halved, so that a queue near saturation keeps its digits;
// where it is closed (Erlang A), the traffic is quadrupled, and a target
// still held at the ceiling raises UnreachableTarget(TrafficTooLarge).
// Brent ends it within a few units in the last place of long double, at
// most `iterations` steps for each stage; target names the target in the
// errors raised.
template <class Gap>
Real LargestTraffic(const Gap& gap, Real start, Real ceiling, bool openCeiling, Input target,
                    int iterations) {
    Real lo = start, glo = gap(lo);
    for (int step = 0; glo < 0; ++step) {
        lo /= 16;
        if (lo < kLeastTraffic) {
            throw UnreachableTarget(Shortfall::TrafficTooSmall, 1e-308, target);
        }
        if (step >= iterations) {
            throw NoConvergence("LargestTraffic", iterations, lo, start);
        }
        glo = gap(lo);
    }
    Real hi = lo, ghi = glo;
    for (int step = 0; ghi >= 0; ++step) {
        if (step >= iterations) {
            throw NoConvergence("LargestTraffic", iterations, lo, ceiling);
        }
        lo = hi;
        glo = ghi;
        if (openCeiling) {
            hi = ceiling - (ceiling - lo) / 2;
            if (!(hi > lo && hi < ceiling)) {
                return lo; // held up to the last traffic below the ceiling
            }
        } else {
            hi = fmin(lo * 4, ceiling);
            if (lo == ceiling) {
                throw UnreachableTarget(Shortfall::TrafficTooLarge, static_cast<double>(ceiling),
                                        target);
            }
        }
        ghi = gap(hi);
    }
    return Brent(gap, lo, glo, hi, ghi, 1e-18L, 1e-300L, iterations);
}

// How far a figure that must stay at most wanted is within it, in logs so
// that Brent's steps follow figures spanning decades: >= 0 exactly where it
// holds.
inline Real AtMostGap(Real value, Real wanted) {
    if (value <= wanted) {
        return value > 0 ? fmax(0, log(wanted / value)) : 1e300L;
    }
    return fmin(-1e-300L, log(wanted / value));
}

// The same for a service level that must be at least wanted, in logs of
// the calls it misses.
inline Real AtLeastGap(Real level, Real wanted) {
    if (level >= 1) {
        return 1e300L; // every call within the time: far inside the target
    }
    const Real gap = log1p(-wanted) - log1p(-level);
    return level >= wanted ? fmax(0, gap) : fmin(-1e-300L, gap);
}

// The answer settled on the largest double from start that admits (its
// range) and whose figures meet every target, with those figures: Brent's
// root is within a few ulps of it, on either side.
template <class Admits, class FiguresAt, class Meets>
auto SettleOnMeeting(double start, Real traffic, const Admits& admits, const FiguresAt& figures,
                     const Meets& meets) {
    const double answer =
        LargestMeeting(start, [&](double a) { return admits(a) && meets(figures(a)); });
    if (!(answer >= kLeastTraffic)) {
        throw UnreachableTarget(Shortfall::TrafficTooSmall, 1e-308);
    }
    const auto at = figures(answer);
    if (!meets(at)) {
        throw NoConvergence("LargestMeeting", 64, answer, traffic);
    }
    return std::pair{answer, at};
}

} // namespace tavik::planner::detail
