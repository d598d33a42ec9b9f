// The planner engine against the calculator engine's exact evaluation of
// the classic formula; built wherever the calculator engine is.
#include "tavik/erlang.h"
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using namespace tavik::planner;
using tavik::planner::Extended;

Extended Relative(Extended a, Extended b) {
    return std::fabs(a - b) / std::fabs(b);
}

} // namespace

// Whole counts agree with the classic formula, here the calculator's exact
// extended evaluation, wherever that is in range.
TEST(PlannerProperties, WholeCountsAgreeWithTheCalculatorEngine) {
    tavik::InitFloatingPoint();
    for (int32_t n : {1, 2, 7, 15, 40, 123, 600, 1200, 1700}) {
        // The same double for both: B moves n times as much as the traffic.
        for (double a : {0.01, 1.5, 10.0, 99.9, 600.0, 1474.5}) {
            Extended classic = 0;
            try {
                classic = static_cast<Extended>(tavik::BlockingProbability(n, a));
            } catch (const tavik::EOverflow&) {
                tavik::ResetFloatingPoint(); // a^n or n! beyond the extended range
                continue;
            }
            // Near the end of the range, or past a narrow long double's.
            if (std::fpclassify(classic) != FP_NORMAL ||
                classic < std::ldexp(Extended{1}, -13288)) {
                continue;
            }
            EXPECT_LT(Relative(ErlangB(n, a), classic), 2e-15L) << "n " << n << " a " << a;
        }
    }
}
