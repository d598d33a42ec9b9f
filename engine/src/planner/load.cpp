#include "load.h"

#include "blocking.h"

#include <cmath>

namespace tavik::planner::detail {

GroupLoad Load(Real x, Real a) {
    GroupLoad load;
    if (a == 0) {
        load.blocking = x == 0 ? 1 : 0;
        load.idle = x;
        return load;
    }
    load.blocking = Blocking(x, a);
    load.overflow = a * load.blocking;
    if (x == 0) {
        return load; // every call overflows and no channel is ever idle
    }
    // Blocking's own choice of method: where it sums the series, a < x + 1
    // and x - a + a B cancels at most a digit.
    const bool byFraction = a >= x + 1 || (a >= x && x >= 50);
    if (!byFraction) {
        load.idle = (x - a) + load.overflow;
        return load;
    }
    // a B = (a - x) + x / T with T = b1 + c2 / T2: the idle channels are x / T
    // outright.
    const Real c2 = 2 * (x - 1);
    load.share = c2 == 0 ? 0
                         : c2 / LegendreFraction(x, a, a + 4 - x, 3,
                                                 "the idle channels' continued fraction");
    load.idle = x / ((a + 2 - x) + load.share);
    load.hasShare = true;
    return load;
}

Real Carried(const GroupLoad& load, Real x, Real a) {
    return load.blocking <= 0.5L ? a * (1 - load.blocking) : x - load.idle;
}

Real CarriedSlope(const GroupLoad& load, Real a) {
    // With z - 1 = idle (1 + s - idle) / (1 + idle) below, and dY/dA =
    // (z - 1)(1 + idle) / a, which follows from dB/dA = B (x/a - 1 + B).
    const Real light = load.blocking * (1 + load.idle);
    if (light <= 0.5L || !load.hasShare) {
        return 1 - light;
    }
    return load.idle * ((1 + load.share) - load.idle) / a;
}

Real Peakedness(const GroupLoad& load, Real x) {
    // z = 1 - m + a / (x + 1 - a + m), and x + 1 - a + m = 1 + idle:
    //   z = (x + 1 - m idle) / (1 + idle).
    // In heavy overload m idle approaches x + 1, and the difference loses as
    // many digits as x is large. With the fraction's m = a - x + x / T and
    // T = a + 2 - x + s, the difference is x (1 + s - idle) / T, so
    //   z = 1 + idle (1 + s - idle) / (1 + idle),
    // whose terms are of the size of idle and s, ~x / (a - x): it cancels
    // least wherever its scale is below the first form's.
    const Real onePlusIdle = 1 + load.idle;
    const Real byProduct = (x + 1 - load.overflow * load.idle) / onePlusIdle;
    if (!load.hasShare) {
        return byProduct;
    }
    const Real productScale = (x + 1) / onePlusIdle;
    const Real shareScale = load.idle * fmax(1 + load.share, load.idle) / onePlusIdle;
    if (productScale <= shareScale) {
        return byProduct;
    }
    return 1 + load.idle * ((1 + load.share) - load.idle) / onePlusIdle;
}

} // namespace tavik::planner::detail
