// The pair of doubles the planner computes on where long double is double:
// its arithmetic to the last of its 106 bits, the roundings to whole values
// where hi is whole and lo is not, and infinities. Built everywhere; the
// planner's own tests run on it where it is the planner's real.
#include "tavik/planner/double_double.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <limits>
#include <sstream>

namespace {

using tavik::planner::DoubleDouble;

// Builds a value from both parts as given, so a test can place a bit far below hi's last one, such
// as 1 + 2^-60, which one double cannot hold.
DoubleDouble P(double hi, double lo) {
    return DoubleDouble::FromParts(hi, lo);
}

// Both parts, exactly.
::testing::AssertionResult Same(DoubleDouble got, double hi, double lo) {
    // Both halves must match with ==. std::hexfloat prints the exact bits on failure.
    if (got.hi() == hi && got.lo() == lo) {
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure()
           << std::hexfloat << got.hi() << " + " << got.lo() << ", want " << hi << " + " << lo;
}

TEST(DoubleDouble, ArithmeticKeepsBothHalves) {
    // Where double arithmetic carries excess precision, the pair's exact two-double sums and
    // products do not hold, so the arithmetic checks are skipped.
    if (FLT_EVAL_METHOD != 0) {
        GTEST_SKIP() << "doubles computed with excess precision; the pair is not used here";
    }
    // 2^53 + 1 is no double. The int64 constructor splits it into hi 2^53 and lo 1.
    EXPECT_TRUE(Same(DoubleDouble(INT64_C(9007199254740993)), 0x1p53, 1));
    EXPECT_TRUE(Same(DoubleDouble(INT64_MIN), -0x1p63, 0));
    EXPECT_TRUE(Same(DoubleDouble(-3), -3, 0));
    EXPECT_TRUE(Same(P(1, 0x1p-60) - 1, 0x1p-60, 0));
    EXPECT_TRUE(Same(P(1, 0x1p-60) + P(0x1p-100, 0), 1, 0x1p-60 + 0x1p-100));
    const DoubleDouble x = P(1 + 0x1p-30, 0);
    // (1 + 2^-30)² = 1 + 2^-29 + 2^-60. The last term survives in lo.
    EXPECT_TRUE(Same(x * x, 1 + 0x1p-29, 0x1p-60));
    const DoubleDouble third = DoubleDouble(1) / 3;
    const DoubleDouble back = third * 3 - 1;
    // The residual of (1/3)·3 − 1 stays within 2^-104, near the pair's 106 bits.
    EXPECT_LE(std::fabs(back.hi()), 0x1p-104);
    EXPECT_TRUE(Same(DoubleDouble(7) / 2, 3.5, 0));
    EXPECT_TRUE(P(1, 0x1p-60) > 1);
    EXPECT_TRUE(P(1, -0x1p-60) < 1);
    EXPECT_TRUE(P(-1, 0x1p-60) > -1);
}

// Cases where hi is whole and only lo carries the fraction. floor(2^60 − 0.5) becomes 2^60 − 1,
// held as hi 2^60 and lo −1. round takes halves away from zero: 2.5 → 3 and −2.5 → −3.
TEST(DoubleDouble, RoundsToWholeValuesWhereOnlyTheLowHalfHasAFraction) {
    const struct {
        const char* name;
        DoubleDouble got;
        double hi, lo;
    } cases[] = {
        {"floor 5 - e", floor(P(5, -0x1p-60)), 4, 0},
        {"ceil 5 + e", ceil(P(5, 0x1p-60)), 6, 0},
        {"trunc -5 + e", trunc(P(-5, 0x1p-60)), -4, 0},
        {"trunc -5 - e", trunc(P(-5, -0x1p-60)), -5, 0},
        {"floor 2^60 + 0.5", floor(P(0x1p60, 0.5)), 0x1p60, 0},
        {"floor 2^60 - 0.5", floor(P(0x1p60, -0.5)), 0x1p60, -1},
        {"round 2.5", round(DoubleDouble(2.5)), 3, 0},
        {"round -2.5", round(DoubleDouble(-2.5)), -3, 0},
        {"round 2.5 - e", round(P(2.5, -0x1p-60)), 2, 0},
        {"floor -0.25", floor(DoubleDouble(-0.25)), -1, 0},
        {"round 2^60 + (0.5 - e)", round(P(0x1p60, 0.49999999999999994)), 0x1p60, 0},
        {"round 2^60 + 0.5", round(P(0x1p60, 0.5)), 0x1p60, 1},
    };
    for (const auto& c : cases) {
        EXPECT_TRUE(Same(c.got, c.hi, c.lo)) << c.name;
    }
    // Conversion truncates toward zero: 2^53 − 0.5 gives 9007199254740991, one below 2^53.
    EXPECT_EQ(static_cast<int64_t>(P(0x1p53, -0.5)), INT64_C(9007199254740991));
    EXPECT_EQ(static_cast<int64_t>(DoubleDouble(INT64_MAX)), INT64_MAX);
    // 2^64 − 1 is held exactly as hi 2^64 with lo −1.
    EXPECT_TRUE(Same(DoubleDouble(UINT64_MAX), 0x1p64, -1));
    EXPECT_TRUE(std::signbit((DoubleDouble(-0.0) + DoubleDouble(-0.0)).hi()));
    // −7 + 2^-60 truncates toward zero to −6.
    EXPECT_EQ(static_cast<int>(P(-7, 0x1p-60)), -6);
}

// Overflow and division produce an infinity in hi with lo exactly 0, never a NaN in lo.
TEST(DoubleDouble, InfinitiesAndNaNsStayInTheHighHalf) {
    const double inf = std::numeric_limits<double>::infinity();
    EXPECT_TRUE(Same(DoubleDouble(inf) + 1, inf, 0));
    EXPECT_TRUE(Same(DoubleDouble(DBL_MAX) * 2, inf, 0));
    EXPECT_TRUE(Same(DoubleDouble(DBL_MAX) + DoubleDouble(DBL_MAX), inf, 0));
    EXPECT_TRUE(Same(DoubleDouble(1) / DoubleDouble(0), inf, 0));
    EXPECT_TRUE(Same(DoubleDouble(3) / DoubleDouble(inf), 0, 0));
    const DoubleDouble nan = std::numeric_limits<DoubleDouble>::quiet_NaN();
    EXPECT_TRUE(isnan(nan));
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < 1 || nan > 1);
    // fmin skips the NaN argument and returns the other one, like std::fmin.
    EXPECT_TRUE(Same(fmin(nan, DoubleDouble(2)), 2, 0));
}

TEST(DoubleDouble, StepsAndPrintsItsLastBit) {
    // Next to 1 the step is 2^-105, lo's last bit at that scale. From 0 the step is the smallest
    // subnormal double, in hi.
    EXPECT_TRUE(Same(nextafter(DoubleDouble(1), DoubleDouble(2)), 1, 0x1p-105));
    EXPECT_TRUE(Same(nextafter(DoubleDouble(1), DoubleDouble(0)), 1, -0x1p-105));
    EXPECT_TRUE(Same(nextafter(DoubleDouble(0), DoubleDouble(1)), DBL_TRUE_MIN, 0));
    EXPECT_TRUE(Same(nextafter(DoubleDouble(4), DoubleDouble(4)), 4, 0));
    EXPECT_TRUE(isnan(nextafter(DoubleDouble(1), std::numeric_limits<DoubleDouble>::quiet_NaN())));
    std::ostringstream out;
    out << P(1, 0x1p-60) << ' ' << P(2, -0x1p-60) << ' ' << DoubleDouble(0.5);
    // Output is hi followed by lo with its sign and default six significant digits. A zero lo is
    // omitted.
    EXPECT_EQ(out.str(), "1+8.67362e-19 2-8.67362e-19 0.5");
}

} // namespace
