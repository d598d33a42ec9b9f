// The real agent count at which an Erlang C interval's binding target is met
// exactly: planners add these across queues that share positions before
// rounding up.
#include "tavik/planner.h"
#include "tavik/planning/intervals.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace tavik::planning {

namespace {

// A root of the rising f in [lo, hi], f(lo) < 0 <= f(hi), by false position
// with the Illinois halving, to within tolerance agents.
double RisingRoot(const auto& f, double lo, double flo, double hi, double fhi, double tolerance,
                  int iterations) {
    int side = 0;
    for (int i = 0; i < iterations; ++i) {
        if (hi - lo <= tolerance) {
            return hi;
        }
        double x = lo - flo * (hi - lo) / (fhi - flo);
        if (!(x > lo && x < hi)) {
            x = 0.5 * (lo + hi);
        }
        const double fx = f(x);
        if (fx < 0) {
            lo = x;
            flo = fx;
            if (side == -1) {
                fhi *= 0.5;
            }
            side = -1;
        } else {
            hi = x;
            fhi = fx;
            if (fx == 0) {
                return x;
            }
            if (side == 1) {
                flo *= 0.5;
            }
            side = 1;
        }
    }
    throw planner::IterationLimit("FractionalAgents: no root within " + std::to_string(iterations) +
                                  " steps in [" + std::to_string(lo) + ", " + std::to_string(hi) +
                                  "]");
}

} // namespace

double FractionalAgents(const Question& q, double traffic, double agents, int iterations) {
    if (!(traffic > 0) || q.model != Model::ErlangC) {
        return kNone;
    }
    // Every target is met at agents and one fails one agent below, so the
    // binding target's root lies in (agents - 1, agents]; above the traffic.
    const double lo = std::max(agents - 1, std::nextafter(traffic, agents));
    const auto at = [&](double n) {
        return planner::ErlangC(n, traffic, q.handlingTime, q.answerTime);
    };
    double n = q.maxOccupancy ? traffic / *q.maxOccupancy : lo;
    const auto tighten = [&](const auto& f) {
        const double flo = f(lo);
        if (flo >= 0) {
            return; // met below: not binding
        }
        n = std::max(n, RisingRoot(f, lo, flo, agents, f(agents), 1e-11, iterations));
    };
    if (q.serviceLevel) {
        tighten(
            [&](double x) { return static_cast<double>(at(x).serviceLevel) - *q.serviceLevel; });
    }
    if (q.asa) {
        tighten([&](double x) { return *q.asa - static_cast<double>(at(x).averageSpeedOfAnswer); });
    }
    return std::min(n, agents);
}

} // namespace tavik::planning
