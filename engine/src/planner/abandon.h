// The integrals behind Erlang A, for callers who have checked the domain.
//
// With s the wait in units of the mean patience, x = N mu / theta and
// y = lambda / theta, the virtual wait has density proportional to e^psi(s),
// psi(s) = y (1 - e^-s) - x s, a log-concave bump at s = ln(y / x) when
// y > x and at s = 0 otherwise. Each integral is summed by Gauss-Legendre
// steps sized to the local curvature of psi, away from the bump until the
// rest is below 1e-21 of the sum; psi is taken relative to its peak,
// -x E2(s - ln(y / x)) or -(x - y) s - y E2(s) with E2(u) = e^-u - 1 + u, so
// that no large terms cancel.
#pragma once

#include "tavik/planner/real.h"

namespace tavik::planner::detail {

struct AbandonIntegrals {
    Real logPeak = 0;   // psi at its peak
    Real all = 0;       // int e^(psi - peak)
    Real abandoned = 0; // int e^(psi - peak) (1 - e^-s)
    Real answered = 0;  // int e^(psi - peak) e^-s
    Real waited = 0;    // int e^(psi - peak) s e^-s
    Real within = 0;    // int_0^limit e^(psi - peak) e^-s
};

// n agents, traffic a, r = patience / handling time, limit = answer time /
// patience; n, a, r > 0 and limit >= 0.
AbandonIntegrals Integrate(Real n, Real a, Real r, Real limit);

} // namespace tavik::planner::detail
