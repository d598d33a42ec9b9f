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
// with the Illinois halving, to within tolerance agents. Once the secant
// through the last two points puts the root within a tolerance of the last,
// one probe half a tolerance past it closes the bracket, rather than waiting
// for the far end of the bracket to creep in. The answer is the secant's
// within the last bracket, good to far below the tolerance.
double RisingRoot(const auto& f, double lo, double flo, double hi, double fhi, double tolerance,
                  int iterations) {
    int side = 0;
    double last = hi, fLast = fhi, before = lo, fBefore = flo;
    double fLo = flo, fHi = fhi; // the ends' own values, not halved
    for (int i = 0; i < iterations; ++i) {
        if (hi - lo <= tolerance) {
            const double root = lo - fLo * (hi - lo) / (fHi - fLo);
            return root >= lo && root <= hi ? root : hi;
        }
        double x = lo - flo * (hi - lo) / (fhi - flo);
        const double secant = last - fLast * (last - before) / (fLast - fBefore);
        if (std::fabs(secant - last) < tolerance) {
            x = secant + (fLast < 0 ? 0.5 : -0.5) * tolerance;
        }
        if (!(x > lo && x < hi)) {
            x = 0.5 * (lo + hi);
        }
        const double fx = f(x);
        before = last;
        fBefore = fLast;
        last = x;
        fLast = fx;
        if (fx < 0) {
            lo = x;
            flo = fLo = fx;
            if (side == -1) {
                fhi *= 0.5;
            }
            side = -1;
        } else {
            hi = x;
            fhi = fHi = fx;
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
        // ln((1 - target) / (1 - SL)): the waiting tail falls nearly
        // exponentially in the agents, so false position lands close at once.
        const Extended missed = std::log1p(-static_cast<Extended>(*q.serviceLevel));
        tighten([&](double x) {
            return static_cast<double>(missed - std::log1p(-at(x).serviceLevel));
        });
    }
    if (q.asa) {
        const Extended asa = std::log(static_cast<Extended>(*q.asa));
        tighten([&](double x) {
            return static_cast<double>(asa - std::log(at(x).averageSpeedOfAnswer));
        });
    }
    return std::min(n, agents);
}

} // namespace tavik::planning
