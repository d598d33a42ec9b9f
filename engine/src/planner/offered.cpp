#include "tavik/planner/offered.h"

#include "blocking.h"
#include "domain.h"
#include "kernels.h"
#include "load.h"
#include "roots.h"
#include "tavik/planner/inputs.h"

#include <cmath>
#include <utility>

namespace tavik::planner {

namespace {

// The total offered traffic whose carried traffic is y on x channels, 0 < y < x.
//
// Carried y(A) = A (1 - B) rises with slope 1 - B (1 + idle). Up to half the
// channels busy, Newton in u = ln A solves ln y(A) = ln y. Beyond that, and
// all the way into saturation, where 1 - B keeps too few digits, it solves
// ln idle(A) = ln(x - y) instead: the idle channels come from the continued
// fraction outright, and their log is well scaled however few they are.
Real TotalOffered(Real x, Real y) {
    const Real idleTarget = x - y;
    const bool byIdle = y > x / 2;
    const Real logTarget = log(byIdle ? idleTarget : y);
    auto step = [&](Real u) {
        const Real a = exp(u);
        const detail::GroupLoad load = detail::Load(x, a);
        const Real rise = a * detail::CarriedSlope(load, a);
        if (byIdle) {
            return std::pair<Real, Real>{logTarget - log(load.idle), rise / load.idle};
        }
        const Real carried = detail::Carried(load, x, a);
        return std::pair<Real, Real>{log(carried) - logTarget, rise / carried};
    };
    // Carried traffic never exceeds the offered: A >= y. Heavy overload leaves
    // about x / A idle, which puts A near y + y^2 / (x idle); the bracket's top
    // doubles from twice that until it holds the root.
    const Real lo = log(y);
    const Real guess = y + y * y / (x * idleTarget);
    const Real limit = log(static_cast<Real>(kMaxSize));
    Real hi = fmin(log(2 * guess + 1), limit);
    Real gHi = step(hi).first;
    for (int expansions = 0; gHi < 0; ++expansions) {
        if (hi >= limit) {
            throw UnreachableTarget(Shortfall::TrafficTooLarge, kMaxSize, Input::Carried);
        }
        hi = fmin(hi + log(2.0L), limit);
        gHi = step(hi).first;
    }
    const Real gLo = step(lo).first;
    if (gLo >= 0) {
        return y; // B below rounding: the offered traffic is the carried one
    }
    const Real start = fmin(fmax(log(guess), lo), hi);
    return exp(detail::SafeNewton(step, start, lo, gLo, hi, gHi, 1e-19L));
}

} // namespace

OfferedFigures OfferedFromCarried(double channels, double carried, double retry) {
    CheckInput(Input::Channels, channels);
    CheckInput(Input::Carried, carried);
    detail::RequireFinite(retry, Input::Retry);
    if (!(retry >= 0 && retry <= 1)) {
        throw DomainError(Input::Retry, Rule::UnitRange, NAN, retry);
    }
    if (!(carried < channels)) {
        throw DomainError(Input::Carried, Rule::BelowChannels, channels, carried);
    }
    OfferedFigures figures;
    if (carried == 0) {
        return figures; // nothing offered: nothing carried, blocked or lost
    }
    const Real x = channels, total = TotalOffered(x, carried);
    const Real blocking = detail::Blocking(x, total);
    const Real r = retry;
    figures.totalOffered = static_cast<double>(total);
    figures.offeredTraffic = static_cast<double>(total * (1 - r * blocking));
    figures.blocking = blocking;
    figures.lostTraffic = detail::FlushTiny((1 - r) * total * blocking);
    return figures;
}

} // namespace tavik::planner
