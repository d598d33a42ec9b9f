#include "abandon.h"

#include "kernels.h"
#include "tavik/planner/errors.h"

#include <array>
#include <cmath>
#include <limits>

namespace tavik::planner::detail {

namespace {

constexpr Real kEpsilon = kPrecision;
constexpr int kPoints = 20;
// A step spans about this many units of the log integrand's local scale:
// 20 Gauss points keep such a step exact to the last bit of a planner real.
constexpr Real kStepScale = 3;
constexpr Real kNegligible = 1e-21L;

struct Rule20 {
    std::array<Real, kPoints> node{}, weight{};
};

// Gauss-Legendre nodes and weights on [-1, 1], by Newton on P_20.
const Rule20& Legendre() {
    static const Rule20 rule = [] {
        Rule20 r;
        const Real pi = TAVIK_REAL(3.14159265358979323846264338327950288);
        for (int i = 0; i < kPoints; ++i) {
            Real z = cos(pi * (i + 0.75L) / (kPoints + 0.5L));
            Real derivative = 1;
            for (int iteration = 0; iteration < 100; ++iteration) {
                Real p0 = 1, p1 = z;
                for (int k = 2; k <= kPoints; ++k) {
                    const Real p2 = ((2 * k - 1) * z * p1 - (k - 1) * p0) / k;
                    p0 = p1;
                    p1 = p2;
                }
                derivative = kPoints * (z * p1 - p0) / (z * z - 1);
                const Real next = z - p1 / derivative;
                const bool done = fabs(next - z) <= 2 * kEpsilon;
                z = next;
                if (done) {
                    break;
                }
            }
            r.node[i] = z;
            r.weight[i] = 2 / ((1 - z * z) * derivative * derivative);
        }
        return r;
    }();
    return rule;
}

// E2(u) = e^-u - 1 + u >= 0, by its series where the difference would cancel.
Real E2(Real u) {
    if (fabs(u) >= 0.125L) {
        return expm1(-u) + u;
    }
    Real term = u * u / 2, sum = term;
    for (int k = 3; k < 40; ++k) {
        term *= -u / k;
        sum += term;
        if (fabs(term) <= kEpsilon * sum) {
            break;
        }
    }
    return sum;
}

// bd0(x, x - difference), with the difference given exactly.
Real DevianceOf(Real x, Real difference) {
    const Real v = difference / (2 * x - difference);
    if (fabs(v) >= 0.5L) {
        return x * log(x / (x - difference)) - difference;
    }
    return DevianceSeries(x, difference, v);
}

// psi(s) less its peak, and its first two derivatives.
struct Shape {
    Real x, y, gap, peakAt; // gap = x - y, exact to rounding of r
    bool above;             // y > x: the peak lies inside

    Real Log(Real s) const { return above ? -x * E2(s - peakAt) : -gap * s - y * E2(s); }
    Real Slope(Real s) const { return above ? x * expm1(peakAt - s) : -gap + y * expm1(-s); }
    Real Curvature(Real s) const { return above ? x * exp(peakAt - s) : y * exp(-s); }
};

// Adds int e^(psi - base) w_k(s) ds from `from` towards `to` (which may be
// infinite) to sums[k], where psi falls away from `from`. Weights are at
// most 1, so the rest beyond s is below e^(psi(s) - base) min(|to - s|,
// 1 / |psi'(s)|). No step straddles breakAt, and weights(s, inside, w) is
// told on which side of it s lies.
template <int K, class Weights>
void March(const Shape& shape, Real from, Real to, Real base, Real breakAt, Weights weights,
           std::array<Real, K>& sums) {
    const Rule20& rule = Legendre();
    const Real direction = to > from ? 1 : -1;
    const int64_t bound = TermBound(1e8L);
    Real s = from;
    for (int64_t step = 0;; ++step) {
        if (step > bound) {
            throw IterationLimit("an Erlang A integral did not converge");
        }
        const Real slope = shape.Slope(s);
        const Real scale = sqrt(slope * slope + shape.Curvature(s));
        const Real cap = 4 + (direction > 0 ? s / 2 : 0);
        Real width = fmin(cap, kStepScale / scale);
        const Real rest = fabs(to - s);
        if (width >= rest) {
            width = rest;
        }
        // No step straddles breakAt, so a weight may change there; a step
        // ends on it exactly, lest rounding leave s a hair short of it.
        Real next = width == rest ? to : s + direction * width;
        if ((breakAt - s) * direction > 0 && (breakAt - s) * direction < width) {
            next = breakAt;
            width = (breakAt - s) * direction;
        }
        const Real half = (next - s) / 2, middle = s + half;
        const bool inside = direction > 0 ? middle < breakAt : middle > breakAt;
        std::array<Real, K> w{};
        for (int i = 0; i < kPoints; ++i) {
            const Real point = middle + half * rule.node[i];
            const Real f = exp(shape.Log(point) - base) * rule.weight[i] * fabs(half);
            weights(point, inside, w);
            for (int k = 0; k < K; ++k) {
                sums[k] += f * w[k];
            }
        }
        if (next == to) {
            return;
        }
        s = next;
        const Real fall = fabs(shape.Slope(s));
        const Real reach = fall > 0 ? fmin(rest - width, 1 / fall) : rest - width;
        // The last sum, the one that breaks, is complete once past breakAt.
        const int counted = K > 1 && (breakAt - s) * direction <= 0 ? K - 1 : K;
        Real smallest = sums[0];
        for (int k = 1; k < counted; ++k) {
            smallest = fmin(smallest, sums[k]);
        }
        if (isfinite(reach) && smallest > 0 &&
            exp(shape.Log(s) - base) * reach < kNegligible * smallest) {
            return;
        }
    }
}

} // namespace

AbandonIntegrals Integrate(Real n, Real a, Real r, Real limit) {
    Shape shape{};
    shape.x = n * r;
    shape.y = a * r;
    shape.gap = (n - a) * r; // n - a is exact for doubles
    shape.above = a > n;
    shape.peakAt = shape.above ? log1p((a - n) / n) : 0;

    AbandonIntegrals result;
    result.logPeak = shape.above ? DevianceOf(shape.x, shape.gap) : 0;
    const Real infinity = std::numeric_limits<Real>::infinity();
    // Within the limit when it lies past the bump's top: the steps break
    // there and the fifth sum takes e^-s only before it.
    const Real breakAt = limit > shape.peakAt ? limit : -1;
    auto five = [](Real s, bool inside, std::array<Real, 5>& w) {
        // 1 + expm1 would round e^-s far out; e^-s - 1 cancels near 0.
        const Real e = exp(-s), em = s < 0.5L ? expm1(-s) : e - 1;
        w = {1, -em, e, s * e, inside ? e : 0};
    };
    std::array<Real, 5> sums{};
    March<5>(shape, shape.peakAt, infinity, 0, breakAt, five, sums);
    if (shape.above) {
        March<5>(shape, shape.peakAt, 0, 0, -1, five, sums);
    }
    result.all = sums[0];
    result.abandoned = sums[1];
    result.answered = sums[2];
    result.waited = sums[3];
    result.within = limit > shape.peakAt ? sums[4] : 0;
    if (limit > 0 && limit <= shape.peakAt) {
        // The bump lies beyond the limit: sum back from it, scaled to it.
        auto one = [](Real s, bool, std::array<Real, 1>& w) { w[0] = exp(-s); };
        std::array<Real, 1> within{};
        const Real base = shape.Log(limit);
        March<1>(shape, limit, 0, base, -1, one, within);
        result.within = exp(base) * within[0];
    }
    return result;
}

} // namespace tavik::planner::detail
