// The unchecked Erlang B evaluations and solves behind the public models.
// Callers have checked the domain.
#pragma once

#include "tavik/planner/erlang_b.h"
#include "tavik/planner/real.h"

#include <cmath>

namespace tavik::planner::detail {

// B(x, a) for x >= 0, a > 0.
Extended Blocking(Extended x, Extended a);

// The real x with B(x, a) = target, then the smallest whole N with
// B(N, a) <= target; 0 < target < 1.
ChannelSolution ChannelsForBlocking(Extended a, Extended target);

// The a with B(x, a) = target; x > 0, 0 < target < 1.
Extended TrafficForBlocking(Extended x, Extended target);

// A solved traffic as a double: UnreachableTarget when it leaves the range
// [smallest normal double, kMaxSize].
double TrafficAnswer(Extended traffic);

// The largest double at or next to t where meets holds. A solved traffic
// rounded to the nearest double may lie one double past the boundary, where
// the blocking exceeds the target by a hair; the answer is the largest
// traffic that meets it, so that dimensioning at it gives back the count.
template <class F> double LargestMeeting(double t, F meets) {
    for (int step = 0; step < 64 && t > 0 && !meets(t); ++step) {
        t = std::nextafter(t, 0.0);
    }
    for (int step = 0; step < 64; ++step) {
        const double up = std::nextafter(t, HUGE_VAL);
        if (!meets(up)) {
            break;
        }
        t = up;
    }
    return t;
}

} // namespace tavik::planner::detail
