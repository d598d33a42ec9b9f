// The real agent count at which an Erlang C interval's binding target is met
// exactly: planners add these across queues that share positions before
// rounding up.
#include "tavik/planner/erlang_c.h"

#include "roots.h"

#include <algorithm>
#include <cmath>

namespace tavik::planner {

double ErlangCFractionalAgents(double traffic, double handlingTime, double answerTime,
                               const StaffingTargets& targets, double agents, int iterations,
                               const QueueFigures* atAgents) {
    // Every target is met at agents and one fails one agent below, so the
    // binding target's root lies in (agents - 1, agents]; above the traffic.
    const double lo = std::max(agents - 1, std::nextafter(traffic, agents));
    const auto at = [&](double n) { return ErlangC(n, traffic, handlingTime, answerTime); };
    double n = targets.maxOccupancy ? traffic / *targets.maxOccupancy : lo;
    // The figures at agents itself, once for every target: the staffing's
    // own where the caller has them.
    const QueueFigures top = atAgents ? *atAgents : at(agents);
    const auto tighten = [&](const auto& shortfall) {
        const auto f = [&](double x) { return shortfall(at(x)); };
        const double flo = f(lo);
        if (flo >= 0) {
            return; // met below: not binding
        }
        n = std::max(n, detail::RisingRoot(f, lo, flo, agents, shortfall(top), 1e-11, iterations));
    };
    if (targets.serviceLevel) {
        // ln((1 - target) / (1 - SL)): the waiting tail falls nearly
        // exponentially in the agents, so interpolation lands close at once.
        const Real missed = log1p(-static_cast<Real>(*targets.serviceLevel));
        tighten([&](const QueueFigures& c) {
            return static_cast<double>(missed - log1p(-c.serviceLevel));
        });
    }
    if (targets.averageSpeedOfAnswer) {
        const Real asa = log(static_cast<Real>(*targets.averageSpeedOfAnswer));
        tighten([&](const QueueFigures& c) {
            return static_cast<double>(asa - log(c.averageSpeedOfAnswer));
        });
    }
    return std::min(n, agents);
}

} // namespace tavik::planner
