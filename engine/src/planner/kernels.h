// Numeric kernels shared by the planner models. Everything here works in
// extended precision so that the double-sized answers keep 15 digits.
#pragma once

#include "tavik/planner/real.h"

#include <cmath>
#include <cstdint>

namespace tavik::planner::detail {

// ln(2 pi) and ln(sqrt(2 pi)) to extended precision.
inline constexpr Real kLn2Pi = TAVIK_REAL(1.83787706640934548356065947281123527);
inline constexpr Real kLnSqrt2Pi = TAVIK_REAL(0.918938533204672741780329736405617640);

// stirlerr(x) = ln Gamma(x + 1) - (x + 1/2) ln x + x - ln sqrt(2 pi), x >= 1/2.
// The asymptotic series from x = 15 on keeps the absolute error near 1e-19
// where the defining difference would cancel away the digits of big x; below
// 15, whole and half-whole x take exact values.
Real StirlingError(Real x);

// bd0(x, m) = x ln(x / m) + m - x >= 0, for x >= 0 and m > 0. Near x = m it
// is summed as a series in v = (x - m) / (x + m) whose terms never cancel,
// rather than taken as the difference of two nearly equal terms.
Real Deviance(Real x, Real m);

// Deviance's series for |v| < 1/2, v = (x - m) / (x + m) and difference = x - m
// as the caller has them: for callers that hold the difference exactly.
Real DevianceSeries(Real x, Real difference, Real v);

// ln(m^x e^-m / Gamma(x + 1)), the log of the Poisson-like factor, for real
// x >= 0 and m > 0. From x = 15 on it uses the saddle-point form
// -stirlerr(x) - bd0(x, m) - ln sqrt(2 pi x), which keeps ~19 digits of the
// factor where x ln m - m - lnGamma(x + 1) would round its huge terms.
Real LogPoisson(Real x, Real m);

// ln of the binomial probability C(n, k) p^k (1 - p)^(n - k) for whole
// 0 <= k <= n and 0 < p < 1, with q = 1 - p passed separately so that the
// caller can keep n - n p exact. Same saddle-point form as LogPoisson.
Real LogBinomial(Real k, Real n, Real p, Real q);

// Results below the smallest normal value carry too few significant bits to
// be right to 15 digits: such a value is reported as 0.
inline Real FlushTiny(Real v) {
    return fabs(v) < kSmallestNormal ? 0 : v;
}

// exp(v), and 0 where it would be subnormal.
Real ExpOrZero(Real v);

// The iteration bound for a series or continued fraction whose length grows
// like sqrt(size): generous enough that reaching it means a defect.
int64_t TermBound(Real size);

} // namespace tavik::planner::detail
