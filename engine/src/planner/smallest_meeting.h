// The staffing searches' last step: the smallest whole count meeting a
// target, for every model that staffs to one.
#pragma once

#include "tavik/planner/errors.h"
#include "tavik/planner/real.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace tavik::planner::detail {

inline constexpr int kMeetingIterations = 200;

// The smallest whole n in [lowest, kMaxSize] with gap(n) >= 0, for a gap
// that rises with n, starting at guess >= lowest. Secant steps on the whole
// counts, kept inside the bracket of a failing and a passing count, with a
// halving whenever two steps have not halved it: a smooth gap needs a
// handful of evaluations, and any gap at most about 4 log2(kMaxSize). A
// gap of whole steps (-1 or 0) is searched by doubling out and halving.
template <class Gap>
int64_t SmallestMeeting(int64_t lowest, int64_t guess, int64_t spread, const Gap& gap,
                        Input target) {
    const auto limit = static_cast<int64_t>(kMaxSize);
    // lowest - 1 fails and kMaxSize + 1 passes, by convention.
    int64_t failing = lowest - 1, passing = limit + 1;
    int64_t n = guess, previous = 0, halfAgo = 2 * limit;
    Real gapPrevious = 0;
    for (int iteration = 0; iteration < kMeetingIterations; ++iteration) {
        const Real g = gap(n);
        (g >= 0 ? passing : failing) = n;
        if (passing - failing <= 1) {
            if (passing > limit) {
                throw UnreachableTarget(Shortfall::AgentsForTarget, kMaxSize, target);
            }
            return passing;
        }
        Real next;
        if (previous != 0 && g != gapPrevious && isfinite(g) && isfinite(gapPrevious)) {
            next = n - g * (n - previous) / (g - gapPrevious);
            // A whole count just across the root, so that the bracket closes.
            next = g < 0 ? ceil(next) : floor(next);
        } else {
            next = g < 0 ? n + spread : n - spread;
        }
        const int64_t width = passing - failing;
        const bool slow = width > halfAgo / 2;
        if (iteration % 2 == 1) {
            halfAgo = width;
        }
        if (!(next > failing && next < passing) || (slow && iteration % 2 == 1)) {
            // Outside the bracket, or two steps that did not halve it: when a
            // side is still open, go out by doubling; else halve.
            if (passing > limit) {
                next = std::min<int64_t>(limit, failing + 2 * std::max<int64_t>(failing, spread));
            } else {
                next = failing + width / 2;
            }
        }
        previous = n;
        gapPrevious = g;
        n = static_cast<int64_t>(next);
    }
    throw IterationLimit("SmallestMeeting: no whole count within " +
                         std::to_string(kMeetingIterations) + " steps from " +
                         std::to_string(failing) + " failing to " + std::to_string(passing) +
                         " passing");
}

} // namespace tavik::planner::detail
