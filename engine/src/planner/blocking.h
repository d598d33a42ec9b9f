// The unchecked Erlang B evaluations and solves behind the public models.
// Callers have checked the domain.
#pragma once

#include "tavik/planner/erlang_b.h"
#include "tavik/planner/real.h"

#include <cmath>
#include <cstdint>

namespace tavik::planner::detail {

// B(x, a) for x >= 0, a > 0.
Real Blocking(Real x, Real a);

// Legendre's continued fraction for Gamma(x + 1, a), a B = b0 + c1 / (b1 +
// c2 / (b2 + ...)) with b_k = a + 2k - x and c_k = k (x + 1 - k), summed by
// modified Lentz from term `first` on: f is the value of every term before
// it (b0 for first = 1; b2 for the tail T2 = b2 + c3 / (b3 + ...)), and the
// result is f times the rest. Only for a >= x, where every b_k is positive
// and it cannot settle on a wrong value; it ends by itself for whole x,
// where c_{x+1} = 0. `what` names the sum in the IterationLimit it raises.
Real LegendreFraction(Real x, Real a, Real f, int64_t first, const char* what);

// The real x with B(x, a) = target, then the smallest whole N with
// B(N, a) <= target; 0 < target < 1.
ChannelSolution ChannelsForBlocking(Real a, Real target);

// The a with B(x, a) = target; x > 0, 0 < target < 1.
Real TrafficForBlocking(Real x, Real target);

// A solved traffic as a double: UnreachableTarget when it leaves the range
// [smallest normal double, kMaxSize].
double TrafficAnswer(Real traffic);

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
