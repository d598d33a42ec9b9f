// Wilkinson's equivalent random group: the real A*, N* whose overflow has a
// given mean M and variance V.
//
// Newton in two dimensions on r1 = ln(m / M), r2 = (z - Z) / Z from Rapp's
// start converges in a handful of steps wherever Rapp's values are near,
// which is the planner's everyday range. Far from it (a mean of 1e-300, say)
// a nested bracketed search takes over: for each A the N carrying mean M,
// then the A on that curve whose peakedness is Z.
#include "equivalent.h"

#include "blocking.h"
#include "load.h"
#include "roots.h"
#include "tavik/planner/inputs.h"
#include "tavik/planner/overflow.h"

#include <cmath>
#include <optional>

namespace tavik::planner::detail {

namespace {

constexpr int kNewtonIterations = 60;
constexpr int kHalvings = 40;
// Past this a trial point is treated as lost: the answer would be refused.
constexpr Real kSearchLimit = 4 * static_cast<Real>(kMaxSize);
constexpr Real kLeastMean = kSmallestNormal * 2 * kSearchLimit;

[[noreturn]] void TooLarge(Real variance) {
    throw DomainError(Input::OverflowVariance, Rule::EquivalentSize, kMaxSize,
                      static_cast<double>(variance));
}

struct Point {
    Real a = 0, n = 0;
    GroupLoad load;
    Real z = 1;
    Real r1 = 0, r2 = 0; // the residuals
    Real merit() const { return r1 * r1 + r2 * r2; }
};

Point Evaluate(Real a, Real n, Real mean, Real peakedness) {
    Point p;
    p.a = a;
    p.n = n;
    p.load = Load(n, a);
    p.z = Peakedness(p.load, n);
    p.r1 = p.load.overflow > 0 ? log(p.load.overflow / mean) : -HUGE_VALL;
    p.r2 = (p.z - peakedness) / peakedness;
    return p;
}

// The Newton step (dA, dN) at p. The A column is closed-form: dm/dA =
// B (1 + idle), or 1 - dY/dA where that is near 1, with Y the carried
// traffic; and dz/dA = z / (1 + idle) - dm/dA.
// The N column is a second-order forward difference of the residuals
// themselves (N may be 0): its closed forms cancel in heavy overload, where
// dm/dN is close to -1, and their error would leave Newton crawling.
std::pair<Real, Real> NewtonStep(const Point& p, Real mean, Real peakedness) {
    const Real onePlusIdle = 1 + p.load.idle;
    const Real light = p.load.blocking * onePlusIdle;
    const Real dmdA = light <= 0.5L ? light : 1 - CarriedSlope(p.load, p.a);
    const Real dzdA = p.z / onePlusIdle - dmdA;
    const Real h = 1e-5L * (p.n + 1);
    const Point one = Evaluate(p.a, p.n + h, mean, peakedness);
    const Point two = Evaluate(p.a, p.n + 2 * h, mean, peakedness);
    const Real j00 = dmdA / p.load.overflow, j10 = dzdA / peakedness;
    const Real j01 = (4 * (one.r1 - p.r1) - (two.r1 - p.r1)) / (2 * h);
    const Real j11 = (4 * (one.r2 - p.r2) - (two.r2 - p.r2)) / (2 * h);
    const Real det = j00 * j11 - j01 * j10;
    return {(-p.r1 * j11 + p.r2 * j01) / det, (-p.r2 * j00 + p.r1 * j10) / det};
}

std::optional<Group> ByNewton(Real mean, Real peakedness, Group start) {
    Point p = Evaluate(start.traffic, start.channels, mean, peakedness);
    if (!isfinite(p.merit())) {
        return std::nullopt;
    }
    for (int iteration = 0; iteration < kNewtonIterations; ++iteration) {
        const auto [da, dn] = NewtonStep(p, mean, peakedness);
        if (!isfinite(da) || !isfinite(dn)) {
            return std::nullopt;
        }
        // Damped: A within a factor 8 per step and N not below 0, then halved
        // until the residuals fall or sit at rounding level.
        Real lambda = 1;
        if (p.a + da < p.a / 8) {
            lambda = (p.a * 7 / 8) / -da;
        } else if (p.a + da > 8 * p.a) {
            lambda = 7 * p.a / da;
        }
        std::optional<Point> next;
        for (int halving = 0; halving < kHalvings && !next; ++halving, lambda /= 2) {
            const Real a = p.a + lambda * da;
            const Real n = fmax(p.n + lambda * dn, p.n / 8);
            if (a > kSearchLimit || n > kSearchLimit) {
                continue;
            }
            Point trial = Evaluate(a, n, mean, peakedness);
            if (trial.merit() < p.merit() || trial.merit() <= 1e-34L) {
                next = trial;
            }
        }
        if (!next) {
            // No step lowers residuals already at the rounding noise of the
            // moments at this size: p is the root as nearly as they can say.
            return p.merit() <= 1e-24L ? std::optional<Group>(Group{p.a, p.n}) : std::nullopt;
        }
        const Real stepA = fabs(next->a - p.a) / next->a;
        const Real stepN = fabs(next->n - p.n) / (next->n + 1e-3L);
        p = *next;
        const Real step = fmax(stepA, stepN);
        if (step <= 1e-17L || (p.merit() <= 1e-34L && step <= 1e-10L)) {
            return Group{p.a, p.n};
        }
    }
    return std::nullopt;
}

// The real N >= 0 with a B(N, a) = mean, for a > mean.
Real ChannelsCarrying(Real a, Real mean) {
    const Real logTarget = log(mean / a);
    auto f = [&](Real x) {
        const Real b = Blocking(x, a);
        return b > 0 ? log(b) - logTarget : -HUGE_VALL;
    };
    const Real spread = sqrt(2 * log(2 / (mean / a)));
    Real hi = a + spread * sqrt(a + spread * spread) + spread * spread + 1;
    Real fhi = f(hi);
    Real lo = 0, flo = -logTarget;
    for (int expansions = 0; fhi > 0; ++expansions) {
        if (expansions > 100 || hi > kSearchLimit) {
            throw IterationLimit("no channel count carries the overflow mean");
        }
        lo = hi;
        flo = fhi;
        hi = 2 * hi + 1;
        fhi = f(hi);
    }
    return Brent(f, lo, flo, hi, fhi, 1e-19L);
}

Group ByCurve(Real mean, Real variance, Real peakedness, Real rappTraffic) {
    // Along the curve of overflow mean M, z rises from 1 at A = M, N = 0.
    auto h = [&](Real a) {
        const Real n = ChannelsCarrying(a, mean);
        return Peakedness(Load(n, a), n) - peakedness;
    };
    const Real lo = mean, hLo = 1 - peakedness;
    Real hi = fmax(2 * mean, rappTraffic);
    Real hHi = h(hi);
    for (int expansions = 0; hHi < 0; ++expansions) {
        if (expansions > 100 || hi > kSearchLimit) {
            TooLarge(variance);
        }
        hi *= 2;
        hHi = h(hi);
    }
    const Real a = Brent(h, lo, hLo, hi, hHi, 1e-19L);
    return {a, ChannelsCarrying(a, mean)};
}

} // namespace

void RequirePeaked(double mean, double variance) {
    CheckInput(Input::OverflowMean, mean);
    CheckInput(Input::OverflowVariance, variance);
    if (variance < mean) {
        throw DomainError(Input::OverflowVariance, Rule::Peaked, mean, variance);
    }
}

Group RappGroupOf(Real mean, Real variance) {
    const Real z = variance / mean;
    const Real a = variance + 3 * z * (z - 1);
    if (a > kMaxSize) {
        TooLarge(variance);
    }
    // (M + z)/(M + z - 1) - 1 = 1/(M + z - 1): A* (M + z)/(M + z - 1) - M - 1
    // with the large terms taken apart, since A* is close to M + 1 times
    // (M + z - 1) / (M + z) when z is near 1.
    const Real n = fmax(0, (a - mean - 1) + a / (mean + z - 1));
    if (n > kMaxSize) {
        TooLarge(variance);
    }
    return {a, n};
}

Group EquivalentGroupOf(Real mean, Real variance) {
    const Real z = variance / mean;
    if (z == 1) {
        return {mean, 0}; // Poisson traffic overflows from no channel at all
    }
    // The searches meet blockings down to mean / A, for A up to twice the
    // search limit; below the real's normal range their digits are gone. Only
    // a double-double (ppc64el), whose range is double's, comes near it.
    if (mean < kLeastMean) {
        throw DomainError(Input::OverflowMean, Rule::AtLeast, static_cast<double>(kLeastMean),
                          static_cast<double>(mean));
    }
    const Group rapp = RappGroupOf(mean, variance);
    // Rapp's N* may sit at 0 where the true one is just above it.
    Group start = rapp;
    start.channels = fmax(start.channels, 1e-6L);
    std::optional<Group> group = ByNewton(mean, z, start);
    if (!group) {
        group = ByCurve(mean, variance, z, rapp.traffic);
    }
    if (group->traffic > kMaxSize || group->channels > kMaxSize) {
        TooLarge(variance);
    }
    return *group;
}

} // namespace tavik::planner::detail

namespace tavik::planner {

EquivalentGroup EquivalentRandom(double mean, double variance) {
    detail::RequirePeaked(mean, variance);
    const detail::Group g = detail::EquivalentGroupOf(mean, variance);
    return {static_cast<double>(g.traffic), static_cast<double>(g.channels)};
}

EquivalentGroup RappGroup(double mean, double variance) {
    detail::RequirePeaked(mean, variance);
    const detail::Group g = detail::RappGroupOf(mean, variance);
    return {static_cast<double>(g.traffic), static_cast<double>(g.channels)};
}

} // namespace tavik::planner
