// Erlang C's traffic direction: the largest traffic N agents answer within
// every target.
#include "tavik/planner/erlang_c.h"
#include "tavik/planner/inputs.h"

#include "blocking.h"
#include "domain.h"
#include "largest_traffic.h"
#include "targets.h"

#include <algorithm>

namespace tavik::planner {

namespace {

// When neither the service-level target nor the ASA target is set, the occupancy target is read as
// the one target present.
void RequireCapacityTargets(const StaffingTargets& targets) {
    detail::RequireTargets(targets);
    // Every traffic below the agents keeps the occupancy below 1: no largest.
    if (!targets.serviceLevel && !targets.averageSpeedOfAnswer && *targets.maxOccupancy == 1) {
        // The OpenUnit message uses no limit, so NAN fills that slot; the value 1 is the rejected
        // occupancy.
        throw DomainError(Input::MaxOccupancy, Rule::OpenUnit, NAN, 1);
    }
}

// These are the same checks as Erlang A's, without abandonment: each set target must hold.
bool Meets(const QueueFigures& f, const StaffingTargets& targets) {
    return (!targets.serviceLevel || f.serviceLevel >= *targets.serviceLevel) &&
           (!targets.averageSpeedOfAnswer ||
            f.averageSpeedOfAnswer <= *targets.averageSpeedOfAnswer) &&
           (!targets.maxOccupancy || f.occupancy <= *targets.maxOccupancy);
}

} // namespace

// ErlangC rejects traffic at or above the agents, so traffic starts at n, the exclusive top. Each
// target's largest traffic is sought between n / 2 and n.
QueueCapacity ErlangCTraffic(double agents, double handlingTime, double answerTime,
                             const StaffingTargets& targets, int iterations) {
    detail::RequireSize(agents, Input::Agents, true);
    detail::RequirePositive(handlingTime, Input::HandlingTime);
    detail::RequireNonNegative(answerTime, Input::AnswerTime);
    RequireCapacityTargets(targets);
    // Each probe goes through the public ErlangC, which checks its inputs again and throws once a
    // reaches the agents.
    const auto figures = [&](Real a) {
        return ErlangC(agents, static_cast<double>(a), handlingTime, answerTime);
    };
    const Real n = agents;
    Real traffic = n;
    const auto solve = [&](Input target, auto gap) {
        traffic = fmin(traffic, detail::LargestTraffic(gap, n / 2, n, true, target, iterations));
    };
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
    // An occupancy target of 1 never binds, because any traffic below the agents gives a / n below
    // 1. For example, 9.99 erlangs on 10 agents gives 0.999. Such a target is left to the other
    // targets.
    if (targets.maxOccupancy && *targets.maxOccupancy < 1) {
        solve(Input::MaxOccupancy, [&](Real a) {
            return detail::AtMostGap(figures(a).occupancy, *targets.maxOccupancy);
        });
    }
    // The candidate is capped at nextafter(agents, 0), the largest double below the agents. The
    // check also keeps a strictly below them, since ErlangC throws at a equal to agents.
    const auto [answer, at] = detail::SettleOnMeeting(
        std::min(static_cast<double>(traffic), std::nextafter(agents, 0.0)), traffic,
        [&](double a) { return a > 0 && a < agents; }, figures,
        [&](const QueueFigures& f) { return Meets(f, targets); });
    return {answer, at};
}

} // namespace tavik::planner
