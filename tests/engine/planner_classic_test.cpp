// The planner engine against the calculator engine's exact evaluation of
// the classic formula; built wherever the calculator engine is.
#include "tavik/erlang.h"
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tavik::planner;
using tavik::planner::Real;

Real Relative(Real a, Real b) {
    return tavik::planner::fabs(a - b) / tavik::planner::fabs(b);
}

} // namespace

// Whole counts agree with the classic formula, here the calculator's exact
// extended evaluation, wherever that is in range.
TEST(PlannerProperties, WholeCountsAgreeWithTheCalculatorEngine) {
    tavik::InitFloatingPoint();
    for (int32_t n : {1, 2, 7, 15, 40, 123, 600, 1200, 1700}) {
        // The same double for both: B moves n times as much as the traffic.
        for (double a : {0.01, 1.5, 10.0, 99.9, 600.0, 1474.5}) {
            long double wide = 0;
            try {
                wide = static_cast<long double>(tavik::BlockingProbability(n, a));
            } catch (const tavik::EOverflow&) {
                tavik::ResetFloatingPoint(); // a^n or n! beyond the extended range
                continue;
            }
            // Near the end of the range, or past the planner's real's.
            if (std::fpclassify(wide) != FP_NORMAL || wide < std::ldexp(1.0L, -13288) ||
                wide < static_cast<long double>(detail::kSmallestNormal)) {
                continue;
            }
            const auto classic = static_cast<Real>(wide);
            EXPECT_LT(Relative(ErlangB(n, a), classic), 2e-15L) << "n " << n << " a " << a;
        }
    }
}
