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
    // Holds 0 whenever error is set.
    Extended value = 0;
    std::string error; // empty when a value came back
};

// Engine errors become their kind's name through ErrorKind. Any other exception escapes and fails
// the test.
Outcome Run(const std::function<Extended()>& f) {
    try {
        return {f(), ""};
    } catch (const tavik::Error&) {
        return {0, ErrorKind(std::current_exception())};
    }
}

// An expected value; tolerance 0 asks for the exact extended value.
struct Case {
    // error is "" when a value is expected. When it is not, expected and tolerance go unread.
    const char* name;
    std::function<Extended()> call;
    Extended expected;
    Extended tolerance;
    const char* error;
};

void Check(const Case& c) {
    SCOPED_TRACE(c.name);
    const Outcome got = Run(c.call);
    // An empty error string has a zero first char, so an expected value is checked instead.
    if (*c.error) {
        EXPECT_EQ(got.error, c.error);
        return;
    }
    ASSERT_EQ(got.error, "");
    // Zero tolerance asks for the bit-exact extended value. Otherwise |got − expected| must be
    // within the tolerance.
    if (c.tolerance == 0) {
        EXPECT_EQ(got.value, c.expected) << static_cast<double>(got.value);
    } else {
        EXPECT_LE(tavik::Abs(got.value - c.expected), c.tolerance)
            << static_cast<double>(got.value);
    }
}

using namespace tavik;
// Given in hex so every platform compares the searches against the same extended mantissa.
const Extended kLoss = EXT(0x1.999999999999999ap-5); // the loss text "0.05" as read
// Lets values copied from four-decimal tables match whenever rounding to four decimals would
// agree.
const Extended kShown = EXT(0.00005);                // half a unit of the fourth decimal

// Negative n returns 1, like 0!. 1754! is the last factorial finite in the extended range.
TEST(Factorial, ValuesAndOverflow) {
    const Case cases[] = {
        {"0! = 1", [] { return Factorial(0); }, 1, 0, ""},
        {"(-3)! = 1", [] { return Factorial(-3); }, 1, 0, ""},
        {"5! = 120", [] { return Factorial(5); }, 120, 0, ""},
        {"1754! is finite", [] { return Factorial(1754) > EXT(1e4930) ? EXT(1.0) : EXT(0.0); }, 1,
         0, ""},
        {"1755! overflows", [] { return Factorial(1755); }, 0, 0, "EOverflow"},
        {"huge n overflows", [] { return Factorial(INT32_MAX); }, 0, 0, "EOverflow"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// Negative exponents take the reciprocal of the positive power. 2^(2^31) overflows first, while
// 0.5^(2^31) underflows to 0 and then divides by it. 1e-3000² underflows quietly to 0 without an
// error.
TEST(IntegerPower, ValuesAndFaults) {
    const Case cases[] = {
        {"0^0 = 1", [] { return IntegerPower(0, 0); }, 1, 0, ""},
        {"2^-2", [] { return IntegerPower(2, -2); }, EXT(0.25), 0, ""},
        {"(-3)^3", [] { return IntegerPower(-3, 3); }, -27, 0, ""},
        {"2^-(2^31)", [] { return IntegerPower(2, INT32_MIN); }, 0, 0, "EOverflow"},
        {"0.5^-(2^31) underflows, then 1/0", [] { return IntegerPower(EXT(0.5), INT32_MIN); }, 0, 0,
         "EZeroDivide"},
        {"1^-(2^31)", [] { return IntegerPower(1, INT32_MIN); }, 1, 0, ""},
        {"0^-1", [] { return IntegerPower(0, -1); }, 0, 0, "EZeroDivide"},
        {"2211^1474 is finite", [] { return IntegerPower(2211, 1474) > 0 ? EXT(1.0) : EXT(0.0); },
         1, 0, ""},
        {"2212.5^1475 overflows", [] { return IntegerPower(EXT(2212.5), 1475); }, 0, 0,
         "EOverflow"},
        {"1e-3000^2 underflows to 0", [] { return IntegerPower(EXT(1e-3000), 2); }, 0, 0, ""},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// B(0, a) is 1 for any a, and B(n, 0) is 0 up to the same 1755 limit as Factorial. Worked values:
// B(1, 1) = 1 / 2 = 0.5 and B(2, 1) = 0.5 / 2.5 = 0.2. B(1, −1) = −1 / (1 − 1) divides by zero.
TEST(BlockingProbability, WorkedExamples) {
    const Case cases[] = {
        {"B(0, 7)", [] { return BlockingProbability(0, 7); }, 1, 0, ""},
        {"B(0, 0)", [] { return BlockingProbability(0, 0); }, 1, 0, ""},
        {"B(3, 0)", [] { return BlockingProbability(3, 0); }, 0, 0, ""},
        {"B(1754, 0)", [] { return BlockingProbability(1754, 0); }, 0, 0, ""},
        {"B(1755, 0)", [] { return BlockingProbability(1755, 0); }, 0, 0, "EOverflow"},
        {"B(1, 1)", [] { return BlockingProbability(1, 1); }, EXT(0.5), 0, ""},
        {"B(2, 1)", [] { return BlockingProbability(2, 1); }, EXT(0.2), EXT(1e-19), ""},
        {"B(15, 10)", [] { return BlockingProbability(15, 10); }, EXT(0.036497), EXT(5e-7), ""},
        {"B(14, 10)", [] { return BlockingProbability(14, 10); }, EXT(0.056819), EXT(5e-7), ""},
        {"B(-2, 5)", [] { return BlockingProbability(-2, 5); }, 0, 0, "EZeroDivide"},
        {"B(-1, 0)", [] { return BlockingProbability(-1, 0); }, 0, 0, "EZeroDivide"},
        {"B(-2, 1e4000)", [] { return BlockingProbability(-2, EXT(1e4000)); }, 0, 0, "EOverflow"},
        {"B(3, 1e2000)", [] { return BlockingProbability(3, EXT(1e2000)); }, 0, 0, "EOverflow"},
        {"B(1, -1)", [] { return BlockingProbability(1, -1); }, 0, 0, "EZeroDivide"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// The result is the smallest count with B(n, a) ≤ target: 10 E at 0.05 gives 15, since B(14, 10) ≈
// 0.0568. Zero traffic gives 1 even at loss 0, and any target of 1 or more also gives 1. A target
// never met ends in EOverflow.
TEST(FindChannelCount, WorkedExamples) {
    const Case cases[] = {
        {"10 E", [] { return FindChannelCount(10, kLoss); }, 15, 0, ""},
        {"1 E", [] { return FindChannelCount(1, kLoss); }, 4, 0, ""},
        {"5 E", [] { return FindChannelCount(5, kLoss); }, 9, 0, ""},
        {"100 E", [] { return FindChannelCount(100, kLoss); }, 105, 0, ""},
        {"0 E", [] { return FindChannelCount(0, kLoss); }, 1, 0, ""},
        {"0 E at loss 0", [] { return FindChannelCount(0, 0); }, 1, 0, ""},
        {"2 E at 0.01", [] { return FindChannelCount(2, EXT(0.01)); }, 7, 0, ""},
        {"50 E at 0.02", [] { return FindChannelCount(50, EXT(0.02)); }, 61, 0, ""},
        {"target 1", [] { return FindChannelCount(30, 1); }, 1, 0, ""},
        {"target 7", [] { return FindChannelCount(300, 7); }, 1, 0, ""},
        {"negative target", [] { return FindChannelCount(5, -EXT(0.1)); }, 0, 0, "EOverflow"},
        {"loss 0 never met", [] { return FindChannelCount(3, 0); }, 0, 0, "EOverflow"},
        {"a = -1", [] { return FindChannelCount(-1, kLoss); }, 0, 0, "EZeroDivide"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// The bisection result for 15 channels is an exact short binary value, 10.63201904296875, which
// sits below the precise 10.6327. The overflow edge moves with the loss: 1474 channels work at
// 0.05 but only 1427 at 0.5, where traffic is larger. Counts from 2^30 up, or below −2^30, are
// refused as EIntOverflow.
TEST(FindOfferedTraffic, WorkedExamples) {
    const Case cases[] = {
        {"15 ch", [] { return FindOfferedTraffic(15, kLoss); }, EXT(10.63201904296875), 0, ""},
        {"1 ch", [] { return FindOfferedTraffic(1, kLoss); }, EXT(0.0526), kShown, ""},
        {"5 ch", [] { return FindOfferedTraffic(5, kLoss); }, EXT(2.2184), kShown, ""},
        {"30 ch", [] { return FindOfferedTraffic(30, kLoss); }, EXT(24.8026), kShown, ""},
        {"100 ch", [] { return FindOfferedTraffic(100, kLoss); }, EXT(95.2400), kShown, ""},
        {"10 ch at 0.01", [] { return FindOfferedTraffic(10, EXT(0.01)); }, EXT(4.4611), kShown,
         ""},
        {"2 ch at 0.5", [] { return FindOfferedTraffic(2, EXT(0.5)); }, EXT(2.7314), kShown, ""},
        {"2 ch at 0.6", [] { return FindOfferedTraffic(2, EXT(0.6)); }, 3.7, 0.3, ""},
        {"negative target", [] { return FindOfferedTraffic(8, -EXT(0.5)); }, 4, 0, ""},
        {"target 0", [] { return FindOfferedTraffic(15, 0); }, 0, 0, "EZeroDivide"},
        {"1474 ch", [] { return FindOfferedTraffic(1474, kLoss); }, EXT(1534.5020), kShown, ""},
        {"1475 ch", [] { return FindOfferedTraffic(1475, kLoss); }, 0, 0, "EOverflow"},
        {"1427 at 0.5", [] { return FindOfferedTraffic(1427, EXT(0.5)); }, EXT(2852.2581), kShown,
         ""},
        {"1428 at 0.5", [] { return FindOfferedTraffic(1428, EXT(0.5)); }, 0, 0, "EOverflow"},
        {"1474 at 0.5", [] { return FindOfferedTraffic(1474, EXT(0.5)); }, 0, 0, "EOverflow"},
        {"1475 at 0.02", [] { return FindOfferedTraffic(1475, EXT(0.02)); }, EXT(1473.7846), kShown,
         ""},
        {"1545 at 0.01", [] { return FindOfferedTraffic(1545, EXT(0.01)); }, EXT(1516.2505), kShown,
         ""},
        {"1546 at 0.01", [] { return FindOfferedTraffic(1546, EXT(0.01)); }, 0, 0, "EOverflow"},
        {"target 1e-4933", [] { return FindOfferedTraffic(15, EXT(1e-4933)); }, 0, 0, "EOverflow"},
        {"target -1e-4940", [] { return FindOfferedTraffic(3, -EXT(1e-4940)); }, 0, 0, "EOverflow"},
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
    // Inputs whose bisection cannot end throw ENoConvergence rather than looping. With 0 channels
    // B is always 1, so a target of at least 1, or a negative one, returns 0.
    const Case cases[] = {
        {"0 ch at 0.05", [] { return FindOfferedTraffic(0, kLoss); }, 0, 0, "ENoConvergence"},
        {"0 ch at 2", [] { return FindOfferedTraffic(0, 2); }, 0, 0, "ENoConvergence"},
        {"0 ch at 1", [] { return FindOfferedTraffic(0, 1); }, 0, 0, ""},
        {"0 ch at 1.00005", [] { return FindOfferedTraffic(0, EXT(1.00005)); }, 0, 0, ""},
        {"0 ch at -1", [] { return FindOfferedTraffic(0, -1); }, 0, 0, ""},
        {"0 ch at 0", [] { return FindOfferedTraffic(0, 0); }, 0, 0, "EZeroDivide"},
        {"0 ch at 1e-4940", [] { return FindOfferedTraffic(0, EXT(1e-4940)); }, 0, 0, "EOverflow"},
        {"5 ch at 0.9", [] { return FindOfferedTraffic(5, EXT(0.9)); }, 0, 0, "ENoConvergence"},
        {"1 ch at 0.7", [] { return FindOfferedTraffic(1, EXT(0.7)); }, 0, 0, "ENoConvergence"},
        {"1427 at 0.6", [] { return FindOfferedTraffic(1427, EXT(0.6)); }, 0, 0, "ENoConvergence"},
    };
    for (const auto& c : cases) {
        Check(c);
    }
}

// The precise search returns the largest extended traffic meeting the target, as NextUp below
// confirms. For 1 channel at 0.5, a / (1 + a) = 0.5 gives a = 1.
TEST(FindOfferedTrafficPrecise, TableValues) {
    const Case cases[] = {
        {"15 at 0.05", [] { return FindOfferedTrafficPrecise(15, kLoss); }, EXT(10.6327), kShown,
         ""},
        {"15 at 0.01", [] { return FindOfferedTrafficPrecise(15, EXT(0.01)); }, EXT(8.1080), kShown,
         ""},
        {"17 at 0.01", [] { return FindOfferedTrafficPrecise(17, EXT(0.01)); }, EXT(9.6516), kShown,
         ""},
        {"1 at 0.5", [] { return FindOfferedTrafficPrecise(1, EXT(0.5)); }, 1, EXT(1e-18), ""},
    };
    for (const auto& c : cases) {
        Check(c);
    }
    // The answer is the last traffic that still meets the target.
    const Extended a = FindOfferedTrafficPrecise(15, kLoss);
    EXPECT_LE(BlockingProbability(15, a), kLoss);
    EXPECT_GT(BlockingProbability(15, bits80::NextUp(a)), kLoss);
    // It needs at least one channel and a target strictly inside (0, 1). Anything else throws
    // EOutOfDomain.
    EXPECT_THROW(FindOfferedTrafficPrecise(0, kLoss), tavik::EOutOfDomain);
    EXPECT_THROW(FindOfferedTrafficPrecise(15, 0), tavik::EOutOfDomain);
    EXPECT_THROW(FindOfferedTrafficPrecise(15, 1), tavik::EOutOfDomain);
}

} // namespace
