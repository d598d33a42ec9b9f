// Erlang A's traffic direction: the largest traffic N agents answer within
// every target, callers hanging up.
#include "tavik/planner/bounds.h"
#include "tavik/planner/erlang_a.h"
#include "tavik/planner/inputs.h"

#include "blocking.h"
#include "domain.h"
#include "largest_traffic.h"
#include "targets.h"

#include <algorithm>

namespace tavik::planner {

namespace {

// Each target that is set must hold, and an unset target passes. Service level must be at least
// its target; ASA, abandonment and occupancy must be at most theirs.
bool Meets(const AbandonFigures& f, const AbandonTargets& targets) {
    return (!targets.serviceLevel || f.serviceLevel >= *targets.serviceLevel) &&
           (!targets.averageSpeedOfAnswer ||
            f.averageSpeedOfAnswer <= *targets.averageSpeedOfAnswer) &&
           (!targets.maxAbandon || f.abandonProbability <= *targets.maxAbandon) &&
           (!targets.maxOccupancy || f.occupancy <= *targets.maxOccupancy);
}

} // namespace

// Each set target is solved on its own for the largest traffic that keeps it, and the smallest of
// those answers wins, because the answer must keep every target at once.
AbandonCapacity ErlangATraffic(double agents, double handlingTime, double patience,
                               double answerTime, const AbandonTargets& targets, int iterations) {
    // ErlangA checks the agents and the times at every traffic; once here,
    // before the targets, so that they are blamed in the same order.
    (void)ErlangA(agents, 1, handlingTime, patience, answerTime);
    detail::RequireTargets(targets);
    // Each probe reruns ErlangA at traffic a with the fixed agents and times. The traffic is cast
    // down because ErlangA takes doubles.
    const auto figures = [&](Real a) {
        return ErlangA(agents, static_cast<double>(a), handlingTime, patience, answerTime);
    };
    // traffic starts at the ceiling, so the first solved target's answer replaces it through fmin.
    // The search for each target runs from the agent count up to kMaxSize.
    const Real n = agents, ceiling = kMaxSize;
    Real traffic = ceiling;
    // If the service-level target allows 40 erlangs and the abandonment target only 35, traffic
    // ends at 35.
    const auto solve = [&](Input target, auto gap) {
        traffic = fmin(traffic, detail::LargestTraffic(gap, n, ceiling, false, target, iterations));
    };
    // Service level improves as it rises, so it takes AtLeastGap; the other three figures must
    // stay low, so they take AtMostGap.
    if (targets.serviceLevel) {
        solve(Input::ServiceLevel, [&](Real a) {
            return detail::AtLeastGap(figures(a).serviceLevel, *targets.serviceLevel);
        });
    }
    if (targets.averageSpeedOfAnswer) {
        solve(Input::Asa, [&](Real a) {
            return detail::AtMostGap(figures(a).averageSpeedOfAnswer,
                                     *targets.averageSpeedOfAnswer);
        });
    }
    if (targets.maxAbandon) {
        solve(Input::MaxAbandon, [&](Real a) {
            return detail::AtMostGap(figures(a).abandonProbability, *targets.maxAbandon);
        });
    }
    if (targets.maxOccupancy) {
        solve(Input::MaxOccupancy, [&](Real a) {
            return detail::AtMostGap(figures(a).occupancy, *targets.maxOccupancy);
        });
    }
    // Rounding the Real answer to double can step just past a target, so the candidate is checked
    // against all targets together through Meets, within the range (0, kMaxSize].
    const auto [answer, at] = detail::SettleOnMeeting(
        static_cast<double>(traffic), traffic, [](double a) { return a > 0 && a <= kMaxSize; },
        figures, [&](const AbandonFigures& f) { return Meets(f, targets); });
    return {answer, at};
}

} // namespace tavik::planner
