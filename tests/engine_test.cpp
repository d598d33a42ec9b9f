// The engine's worked examples: values and error kinds of each operation.
#include "error_kind.h"
#include "extended_bits.h"
#include "tavik/erlang.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <typeinfo>

namespace {

using tavik::Extended;

// What a call produced: its value, or the kind of error it raised.
struct Outcome {
    Extended value = 0;
    std::string error; // empty when a value came back
};

// Only tavik::Error is caught; its kind is named by ErrorKind, and the value is reported as 0. Any
// other exception escapes and fails the test.
Outcome Run(const std::function<Extended()>& f) {
    try {
        return {f(), ""};
    } catch (const tavik::Error&) {
        return {0, ErrorKind(std::current_exception())};
    }
}

// An expected value; tolerance 0 asks for the exact extended value.
struct Case {
    const char* name;
    std::function<Extended()> call;
    Extended expected;
    Extended tolerance;
    const char* error;
};

// SCOPED_TRACE tags every failure below with the case name.
void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    const Outcome got = Run(c.call);
    // A non-empty expected error means only the error kind is compared, and the expected value is
    // ignored.
    if (*c.error) {
        EXPECT_EQ(got.error, c.error);
        return;
    }
    // ASSERT stops here, so a call that raised unexpectedly reports the error kind and not a
    // meaningless 0 value.
    ASSERT_EQ(got.error, "");
    if (c.tolerance == 0) {
        EXPECT_EQ(got.value, c.expected) << static_cast<double>(got.value);
    } else {
        EXPECT_LE(std::fabs(got.value - c.expected), c.tolerance) << static_cast<double>(got.value);
    }
}

using namespace tavik;
constexpr Extended kLoss = 0x1.999999999999999ap-5L; // the loss text "0.05" as read
constexpr Extended kShown = 0.00005L;                // half a unit of the fourth decimal

TEST(Factorial, ValuesAndOverflow) {
    // Negative n gives 1 like 0!. 1754! is checked only against 1e4930, not as an exact value,
    // while 1755! raises EOverflow.
    const Case cases[] = {
        {"0! = 1", [] { return Factorial(0); }, 1, 0, ""},
        {"(-3)! = 1", [] { return Factorial(-3); }, 1, 0, ""},
        {"5! = 120", [] { return Factorial(5); }, 120, 0, ""},
        {"1754! is finite", [] { return Factorial(1754) > 1e4930L ? 1.0L : 0.0L; }, 1, 0, ""},
        {"1755! overflows", [] { return Factorial(1755); }, 0, 0, "EOverflow"},
        {"huge n overflows", [] { return Factorial(INT32_MAX); }, 0, 0, "EOverflow"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

TEST(IntegerPower, ValuesAndFaults) {
    // INT32_MIN as exponent: 2 raises EOverflow, 0.5 raises EZeroDivide, as its name says, and 1
    // stays 1.
    const Case cases[] = {
        {"0^0 = 1", [] { return IntegerPower(0, 0); }, 1, 0, ""},
        {"2^-2", [] { return IntegerPower(2, -2); }, 0.25L, 0, ""},
        {"(-3)^3", [] { return IntegerPower(-3, 3); }, -27, 0, ""},
        {"2^-(2^31)", [] { return IntegerPower(2, INT32_MIN); }, 0, 0, "EOverflow"},
        {"0.5^-(2^31) underflows, then 1/0", [] { return IntegerPower(0.5L, INT32_MIN); }, 0, 0,
         "EZeroDivide"},
        {"1^-(2^31)", [] { return IntegerPower(1, INT32_MIN); }, 1, 0, ""},
        {"0^-1", [] { return IntegerPower(0, -1); }, 0, 0, "EZeroDivide"},
        {"2211^1474 is finite", [] { return IntegerPower(2211, 1474) > 0 ? 1.0L : 0.0L; }, 1, 0,
         ""},
        {"2212.5^1475 overflows", [] { return IntegerPower(2212.5L, 1475); }, 0, 0, "EOverflow"},
        {"1e-3000^2 underflows to 0", [] { return IntegerPower(1e-3000L, 2); }, 0, 0, ""},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

TEST(BlockingProbability, WorkedExamples) {
    // The arguments are the channels and then the traffic: B(1, 1) = 1 / (1 + 1) = 0.5 and B(2, 1)
    // = 0.5 / (1 + 1 + 0.5) = 0.2. Even at zero traffic, 1755 channels raises EOverflow, the same
    // bound as Factorial above.
    const Case cases[] = {
        {"B(0, 7)", [] { return BlockingProbability(0, 7); }, 1, 0, ""},
        {"B(0, 0)", [] { return BlockingProbability(0, 0); }, 1, 0, ""},
        {"B(3, 0)", [] { return BlockingProbability(3, 0); }, 0, 0, ""},
        {"B(1754, 0)", [] { return BlockingProbability(1754, 0); }, 0, 0, ""},
        {"B(1755, 0)", [] { return BlockingProbability(1755, 0); }, 0, 0, "EOverflow"},
        {"B(1, 1)", [] { return BlockingProbability(1, 1); }, 0.5L, 0, ""},
        {"B(2, 1)", [] { return BlockingProbability(2, 1); }, 0.2L, 1e-19L, ""},
        {"B(15, 10)", [] { return BlockingProbability(15, 10); }, 0.036497L, 5e-7L, ""},
        {"B(14, 10)", [] { return BlockingProbability(14, 10); }, 0.056819L, 5e-7L, ""},
        {"B(-2, 5)", [] { return BlockingProbability(-2, 5); }, 0, 0, "EZeroDivide"},
        {"B(-1, 0)", [] { return BlockingProbability(-1, 0); }, 0, 0, "EZeroDivide"},
        {"B(-2, 1e4000)", [] { return BlockingProbability(-2, 1e4000L); }, 0, 0, "EOverflow"},
        {"B(3, 1e2000)", [] { return BlockingProbability(3, 1e2000L); }, 0, 0, "EOverflow"},
        {"B(1, -1)", [] { return BlockingProbability(1, -1); }, 0, 0, "EZeroDivide"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

TEST(FindChannelCount, WorkedExamples) {
    // The result is the smallest channel count whose blocking meets the loss. At 10 E, B(15, 10) =
    // 0.036497 is within 0.05 but B(14, 10) = 0.056819 is not, hence 15. Targets of 1 or more are
    // met by a single channel.
    const Case cases[] = {
        {"10 E", [] { return FindChannelCount(10, kLoss); }, 15, 0, ""},
        {"1 E", [] { return FindChannelCount(1, kLoss); }, 4, 0, ""},
        {"5 E", [] { return FindChannelCount(5, kLoss); }, 9, 0, ""},
        {"100 E", [] { return FindChannelCount(100, kLoss); }, 105, 0, ""},
        {"0 E", [] { return FindChannelCount(0, kLoss); }, 1, 0, ""},
        {"0 E at loss 0", [] { return FindChannelCount(0, 0); }, 1, 0, ""},
        {"2 E at 0.01", [] { return FindChannelCount(2, 0.01L); }, 7, 0, ""},
        {"50 E at 0.02", [] { return FindChannelCount(50, 0.02L); }, 61, 0, ""},
        {"target 1", [] { return FindChannelCount(30, 1); }, 1, 0, ""},
        {"target 7", [] { return FindChannelCount(300, 7); }, 1, 0, ""},
        {"negative target", [] { return FindChannelCount(5, -0.1L); }, 0, 0, "EOverflow"},
        {"loss 0 never met", [] { return FindChannelCount(3, 0); }, 0, 0, "EOverflow"},
        {"a = -1", [] { return FindChannelCount(-1, kLoss); }, 0, 0, "EZeroDivide"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

TEST(FindOfferedTraffic, WorkedExamples) {
    // Only "15 ch" is pinned to an exact binary value; the rest need only round to the shown four
    // decimals. A negative target for 8 channels returns 4, not an error.
    const Case cases[] = {
        {"15 ch", [] { return FindOfferedTraffic(15, kLoss); }, 10.63201904296875L, 0, ""},
        {"1 ch", [] { return FindOfferedTraffic(1, kLoss); }, 0.0526L, kShown, ""},
        {"5 ch", [] { return FindOfferedTraffic(5, kLoss); }, 2.2184L, kShown, ""},
        {"30 ch", [] { return FindOfferedTraffic(30, kLoss); }, 24.8026L, kShown, ""},
        {"100 ch", [] { return FindOfferedTraffic(100, kLoss); }, 95.2400L, kShown, ""},
        {"10 ch at 0.01", [] { return FindOfferedTraffic(10, 0.01L); }, 4.4611L, kShown, ""},
        {"2 ch at 0.5", [] { return FindOfferedTraffic(2, 0.5L); }, 2.7314L, kShown, ""},
        {"2 ch at 0.6", [] { return FindOfferedTraffic(2, 0.6L); }, 3.7, 0.3, ""},
        {"negative target", [] { return FindOfferedTraffic(8, -0.5L); }, 4, 0, ""},
        {"target 0", [] { return FindOfferedTraffic(15, 0); }, 0, 0, "EZeroDivide"},
        {"1474 ch", [] { return FindOfferedTraffic(1474, kLoss); }, 1534.5020L, kShown, ""},
        {"1475 ch", [] { return FindOfferedTraffic(1475, kLoss); }, 0, 0, "EOverflow"},
        {"1427 at 0.5", [] { return FindOfferedTraffic(1427, 0.5L); }, 2852.2581L, kShown, ""},
        {"1428 at 0.5", [] { return FindOfferedTraffic(1428, 0.5L); }, 0, 0, "EOverflow"},
        {"1474 at 0.5", [] { return FindOfferedTraffic(1474, 0.5L); }, 0, 0, "EOverflow"},
        {"1475 at 0.02", [] { return FindOfferedTraffic(1475, 0.02L); }, 1473.7846L, kShown, ""},
        {"1545 at 0.01", [] { return FindOfferedTraffic(1545, 0.01L); }, 1516.2505L, kShown, ""},
        {"1546 at 0.01", [] { return FindOfferedTraffic(1546, 0.01L); }, 0, 0, "EOverflow"},
        {"target 1e-4933", [] { return FindOfferedTraffic(15, 1e-4933L); }, 0, 0, "EOverflow"},
        {"target -1e-4940", [] { return FindOfferedTraffic(3, -1e-4940L); }, 0, 0, "EOverflow"},
        {"-1 ch", [] { return FindOfferedTraffic(-1, kLoss); }, 0, 0, "EZeroDivide"},
        {"-1546 ch", [] { return FindOfferedTraffic(-1546, kLoss); }, 0, 0, "EZeroDivide"},
        {"-1547 ch", [] { return FindOfferedTraffic(-1547, kLoss); }, 0, 0, "EOverflow"},
        {"2^30 ch", [] { return FindOfferedTraffic(1 << 30, kLoss); }, 0, 0, "EIntOverflow"},
        {"-2^30-1 ch", [] { return FindOfferedTraffic(-(1 << 30) - 1, kLoss); }, 0, 0,
         "EIntOverflow"},
        {"2^30-1 ch", [] { return FindOfferedTraffic((1 << 30) - 1, kLoss); }, 0, 0, "EOverflow"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// The inputs whose bisection can never meet the tolerance end with their own
// error, while nearby inputs whose loop ends keep their result.
TEST(FindOfferedTraffic, StopsWhereTheBisectionCannotEnd) {
    // At 0 channels, targets of 0.05 and 2 cannot end the bisection, while 1, 1.00005 and -1
    // return 0. A target of 0 instead raises EZeroDivide.
    const Case cases[] = {
        {"0 ch at 0.05", [] { return FindOfferedTraffic(0, kLoss); }, 0, 0, "ENoConvergence"},
        {"0 ch at 2", [] { return FindOfferedTraffic(0, 2); }, 0, 0, "ENoConvergence"},
        {"0 ch at 1", [] { return FindOfferedTraffic(0, 1); }, 0, 0, ""},
        {"0 ch at 1.00005", [] { return FindOfferedTraffic(0, 1.00005L); }, 0, 0, ""},
        {"0 ch at -1", [] { return FindOfferedTraffic(0, -1); }, 0, 0, ""},
        {"0 ch at 0", [] { return FindOfferedTraffic(0, 0); }, 0, 0, "EZeroDivide"},
        {"0 ch at 1e-4940", [] { return FindOfferedTraffic(0, 1e-4940L); }, 0, 0, "EOverflow"},
        {"5 ch at 0.9", [] { return FindOfferedTraffic(5, 0.9L); }, 0, 0, "ENoConvergence"},
        {"1 ch at 0.7", [] { return FindOfferedTraffic(1, 0.7L); }, 0, 0, "ENoConvergence"},
        {"1427 at 0.6", [] { return FindOfferedTraffic(1427, 0.6L); }, 0, 0, "ENoConvergence"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

TEST(FindOfferedTrafficPrecise, TableValues) {
    // The precise search gives 10.6327 for 15 channels at 0.05, against 10.63201904296875 from the
    // bisection above.
    const Case cases[] = {
        {"15 at 0.05", [] { return FindOfferedTrafficPrecise(15, kLoss); }, 10.6327L, kShown, ""},
        {"15 at 0.01", [] { return FindOfferedTrafficPrecise(15, 0.01L); }, 8.1080L, kShown, ""},
        {"17 at 0.01", [] { return FindOfferedTrafficPrecise(17, 0.01L); }, 9.6516L, kShown, ""},
        {"1 at 0.5", [] { return FindOfferedTrafficPrecise(1, 0.5L); }, 1, 1e-18L, ""},
    };
    for (const auto& c : cases) {
        Check(c);
    }
    // The answer is the last traffic that still meets the target.
    const Extended a = FindOfferedTrafficPrecise(15, kLoss);
    EXPECT_LE(BlockingProbability(15, a), kLoss);
    // The next extended value above a already exceeds the loss, so a is the last traffic that
    // meets the target.
    EXPECT_GT(BlockingProbability(15, bits80::NextUp(a)), kLoss);
    // Zero channels and targets of 0 or 1 are refused with EOutOfDomain, unlike the bisection,
    // which returns or raises other kinds for these inputs.
    EXPECT_THROW(FindOfferedTrafficPrecise(0, kLoss), tavik::EOutOfDomain);
    EXPECT_THROW(FindOfferedTrafficPrecise(15, 0), tavik::EOutOfDomain);
    EXPECT_THROW(FindOfferedTrafficPrecise(15, 1), tavik::EOutOfDomain);
}

} // namespace
