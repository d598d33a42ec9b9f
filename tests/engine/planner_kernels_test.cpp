// The planner's numeric kernels where they switch between forms: each form
// must meet the next where they join.
#include "kernels.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using tavik::planner::Real;
using tavik::planner::detail::StirlingError;

// Whole and half-whole x below 15 take tabulated values, every other x the
// defining difference, and 15 on the series: one ulp off each table point,
// and across 15, the value moves by far less than the 1e-4 between entries.
TEST(PlannerKernels, StirlingErrorMeetsItselfAcrossItsForms) {
    for (int halves = 1; halves <= 30; ++halves) {
        const Real x = halves / 2.0L;
        for (const Real beside :
             {tavik::planner::nextafter(x, Real{0}), tavik::planner::nextafter(x, Real{20})}) {
            EXPECT_NEAR(static_cast<double>(StirlingError(x) - StirlingError(beside)), 0, 1e-17)
                << static_cast<double>(x);
        }
    }
    // stirlerr(1) = 1 - ln sqrt(2 pi); stirlerr(15) by mpmath
    // (0.0810614667953272582196702635943824, 0.005554733551962801371038689959792),
    // each as the sum of two doubles, which any real the planner runs on holds
    // to well within the tolerance.
    const Real one = Real{0.08106146679532726} + Real{-2.8504218427709542e-18};
    const Real fifteen = Real{0.005554733551962801} + Real{3.1853474141968537e-19};
    EXPECT_NEAR(static_cast<double>(StirlingError(1) - one), 0, 1e-19);
    EXPECT_NEAR(static_cast<double>(StirlingError(15) - fifteen), 0, 1e-19);
}

} // namespace
