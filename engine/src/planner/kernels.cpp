#include "kernels.h"

#include <cmath>
#include <iterator>

namespace tavik::planner::detail {

namespace {

#include "stirling_error.inc"

// ln Gamma(x + 1) for x >= 0; the reentrant form leaves no global sign behind.
Real LogGamma1p(Real x) {
    int sign = 0;
    return lgamma_r(x + 1, &sign);
}

} // namespace

Real StirlingError(Real x) {
    if (x < 15) {
        // Below 15 the defining difference cancels terms up to 40 times its
        // size, so at whole and half-whole x it comes from exact values.
        const Real halves = 2 * x;
        if (halves >= 1 && halves == floor(halves)) {
            return kStirlingErrorAtHalves[static_cast<int>(halves) - 1];
        }
        return LogGamma1p(x) - (x + 0.5L) * log(x) + x - kLnSqrt2Pi;
    }
    // The series in 1 / x; its first omitted term is below 1e-21 at x = 15.
    const Real inverseSquare = 1 / (x * x);
    Real sum = 0;
    for (int k = static_cast<int>(std::size(kStirlingSeries)) - 1; k >= 0; --k) {
        sum = sum * inverseSquare + kStirlingSeries[k];
    }
    return sum / x;
}

Real Deviance(Real x, Real m) {
    if (x == 0) {
        return m;
    }
    const Real difference = x - m;
    const Real v = difference / (x + m);
    if (fabs(v) < 0.5L) {
        return DevianceSeries(x, difference, v);
    }
    return x * log(x / m) - difference;
}

Real DevianceSeries(Real x, Real difference, Real v) {
    // x ln((1 + v) / (1 - v)) - (x + m) v = (x - m) v + 2x (v^3/3 + v^5/5 + ...),
    // a sum whose first term outweighs the rest at least threefold.
    const Real v2 = v * v;
    Real term = 2 * x * v;
    Real sum = difference * v;
    for (int j = 1; j < 200; ++j) {
        term *= v2;
        const Real next = sum + term / (2 * j + 1);
        if (next == sum) {
            break;
        }
        sum = next;
    }
    return sum;
}

Real LogPoisson(Real x, Real m) {
    if (x == 0) {
        return -m;
    }
    if (x < 15) {
        // x ln m - m - lnGamma(x + 1), regrouped so that the part that grows
        // with m is the accurately summed bd0.
        return -Deviance(x, m) + x * log(x) - x - LogGamma1p(x);
    }
    return -StirlingError(x) - Deviance(x, m) - kLnSqrt2Pi - 0.5L * log(x);
}

Real LogBinomial(Real k, Real n, Real mean, Real complementMean) {
    if (k == 0) {
        return n * log(complementMean / n);
    }
    if (k == n) {
        return n * log(mean / n);
    }
    const Real rest = n - k;
    return StirlingError(n) - StirlingError(k) - StirlingError(rest) - Deviance(k, mean) -
           Deviance(rest, complementMean) + 0.5L * (log(n / (k * rest)) - kLn2Pi);
}

Real ExpOrZero(Real v) {
    return FlushTiny(exp(fmax(v, -20000.0L)));
}

int64_t TermBound(Real size) {
    return 1000 + static_cast<int64_t>(60 * sqrt(fmax(size, 0.0L)));
}

} // namespace tavik::planner::detail
