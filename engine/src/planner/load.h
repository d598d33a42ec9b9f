// A loss group's load beyond its blocking: the mean idle channels, kept to
// full relative precision where x - a (1 - B) would cancel them away. The
// overflow moments and the offered traffic for a carried traffic are built
// on them. Callers have checked the domain.
#pragma once

#include "tavik/planner/real.h"

namespace tavik::planner::detail {

struct GroupLoad {
    Real blocking = 1; // B(x, a)
    Real overflow = 0; // a B, the mean overflow
    Real idle = 0;     // x - a (1 - B), the mean idle channels
    // s = c2 / T2 of the continued fraction, where Load sums it: idle = x / T
    // with T = a + 2 - x + s, and the peakedness of a heavily overloaded group
    // follows from s without cancelling.
    Real share = 0;
    bool hasShare = false;
};

// The load of x >= 0 channels offered a >= 0 erlangs.
GroupLoad Load(Real x, Real a);

// The carried traffic a (1 - B), from whichever of a (1 - B) and x - idle
// keeps its digits.
Real Carried(const GroupLoad& load, Real x, Real a);

// dY/dA, the slope of the carried traffic in the offered, 1 - B (1 + idle):
// where B is near 1 it comes from the fraction as idle (1 + s - idle) / a,
// since 1 - B itself may have no digits left (B of 1e-100 channels).
Real CarriedSlope(const GroupLoad& load, Real a);

// The peakedness z = v / m of the overflow, by the form that cancels least.
Real Peakedness(const GroupLoad& load, Real x);

} // namespace tavik::planner::detail
