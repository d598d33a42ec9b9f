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
    Extended logPeak = 0;   // psi at its peak
    Extended all = 0;       // int e^(psi - peak)
    Extended abandoned = 0; // int e^(psi - peak) (1 - e^-s)
    Extended answered = 0;  // int e^(psi - peak) e^-s
    Extended waited = 0;    // int e^(psi - peak) s e^-s
    Extended within = 0;    // int_0^limit e^(psi - peak) e^-s
};

// n agents, traffic a, r = patience / handling time, limit = answer time /
// patience; n, a, r > 0 and limit >= 0.
AbandonIntegrals Integrate(Extended n, Extended a, Extended r, Extended limit);

} // namespace tavik::planner::detail
