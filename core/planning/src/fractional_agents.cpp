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

// A root of the rising f in [lo, hi], f(lo) < 0 <= f(hi), to within
// tolerance agents: inverse quadratic interpolation through the last three
// points, or the secant through the last two, kept inside the bracket by
// false position and halving. Once a step is far below the tolerance, its
// point is closer to the root still; a bracket end where f has no digits
// left is the root.
double RisingRoot(const auto& f, double lo, double flo, double hi, double fhi, double tolerance,
                  int iterations) {
    double x0 = NAN, f0 = NAN, x1 = lo, f1 = flo, x2 = hi, f2 = fhi; // x2 the newest
    const auto inside = [&](double x) { return x > lo && x < hi; };
    const auto polished = [&] {
        const double r = lo - flo * (hi - lo) / (fhi - flo);
        return r >= lo && r <= hi ? r : hi;
    };
    for (int i = 0; i < iterations; ++i) {
        if (hi - lo <= tolerance || std::fmin(-flo, fhi) <= 1e-15) {
            return polished();
        }
        double x;
        if (f0 != f1 && f0 != f2 && f1 != f2 && !std::isnan(f0)) {
            x = x0 * f1 * f2 / ((f0 - f1) * (f0 - f2)) + x1 * f0 * f2 / ((f1 - f0) * (f1 - f2)) +
                x2 * f0 * f1 / ((f2 - f0) * (f2 - f1));
        } else {
            x = x2 - f2 * (x2 - x1) / (f2 - f1);
        }
        if (!inside(x)) {
            x = lo - flo * (hi - lo) / (fhi - flo);
        }
        if (!inside(x)) {
            x = 0.5 * (lo + hi);
        }
        if (std::fabs(x - x2) < 1e-3 * tolerance) {
            return x;
        }
        const double fx = f(x);
        if (fx == 0) {
            return x;
        }
        (fx < 0 ? lo : hi) = x;
        (fx < 0 ? flo : fhi) = fx;
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f2;
        x2 = x;
        f2 = fx;
    }
    throw planner::IterationLimit("FractionalAgents: no root within " + std::to_string(iterations) +
                                  " steps in [" + std::to_string(lo) + ", " + std::to_string(hi) +
                                  "]");
}

} // namespace

double FractionalAgents(const Question& q, double traffic, double agents, int iterations,
                        const Figures* atAgents) {
    if (!(traffic > 0) || q.model != Model::ErlangC) {
        return kNone;
    }
    // Every target is met at agents and one fails one agent below, so the
    // binding target's root lies in (agents - 1, agents]; above the traffic.
    const double lo = std::max(agents - 1, std::nextafter(traffic, agents));
    const auto at = [&](double n) {
        return planner::ErlangC(n, traffic, q.handlingTime, q.answerTime.value_or(0));
    };
    double n = q.maxOccupancy ? traffic / *q.maxOccupancy : lo;
    // The figures at agents itself, once for every target: the staffing's
    // own where the caller has them.
    planner::QueueFigures top;
    if (atAgents) {
        top.serviceLevel = atAgents->serviceLevel;
        top.averageSpeedOfAnswer = atAgents->asa;
    } else {
        top = at(agents);
    }
    const auto tighten = [&](const auto& shortfall) {
        const auto f = [&](double x) { return shortfall(at(x)); };
        const double flo = f(lo);
        if (flo >= 0) {
            return; // met below: not binding
        }
        n = std::max(n, RisingRoot(f, lo, flo, agents, shortfall(top), 1e-11, iterations));
    };
    if (q.serviceLevel) {
        // ln((1 - target) / (1 - SL)): the waiting tail falls nearly
        // exponentially in the agents, so interpolation lands close at once.
        const Extended missed = planner::log1p(-static_cast<Extended>(*q.serviceLevel));
        tighten([&](const planner::QueueFigures& c) {
            return static_cast<double>(missed - planner::log1p(-c.serviceLevel));
        });
    }
    if (q.asa) {
        const Extended asa = planner::log(static_cast<Extended>(*q.asa));
        tighten([&](const planner::QueueFigures& c) {
            return static_cast<double>(asa - planner::log(c.averageSpeedOfAnswer));
        });
    }
    return std::min(n, agents);
}

} // namespace tavik::planning
