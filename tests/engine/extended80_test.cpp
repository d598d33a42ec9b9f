// Extended80, the 80-bit values carried as their bits: exact conversions in,
// the orderings of signed zeros, denormals and NaNs, truncation, and the
// exact constants, each against the encoding written out. Its conversions
// from and to long double are MPFR's and exist where it carries the engine's
// values.
#include "tavik/extended.h"
#include "tavik/extended80.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <string>

namespace {

using tavik::Extended80;

// Prints the sign-and-exponent word as four hex digits and the significand as sixteen, so each
// encoding compares as one string and a mismatch shows both sides; 1 gives 3fff:8000000000000000,
// the bias 16383 with the explicit integer bit set.
std::string Bits(Extended80 x) {
    char text[32];
    std::snprintf(text, sizeof text, "%04x:%016llx", x.top(),
                  static_cast<unsigned long long>(x.significand()));
    return text;
}

// Builds a value from its raw words, for encodings no double converts to, such as 80-bit denormals
// and a NaN.
Extended80 X(uint16_t top, uint64_t significand) {
    return Extended80::FromBits(top, significand);
}

// A double's 53 bits fill the top of the 64-bit significand, so 0.1 ends in eleven zero bits;
// double denormals are normal here, 2^-1074 taking exponent 0x3fff - 1074 = 0x3bcd with the
// integer bit set.
TEST(Extended80, IntegersAndDoublesConvertExactly) {
    const struct {
        const char* name;
        Extended80 value;
        const char* bits;
    } cases[] = {
        {"0", Extended80(0), "0000:0000000000000000"},
        {"1", Extended80(1), "3fff:8000000000000000"},
        {"-3", Extended80(-3), "c000:c000000000000000"},
        {"int64 min", Extended80(INT64_MIN), "c03e:8000000000000000"},
        {"uint64 max", Extended80(UINT64_MAX), "403e:ffffffffffffffff"},
        {"0.1", Extended80(0.1), "3ffb:ccccccccccccd000"},
        {"-0.0", Extended80(-0.0), "8000:0000000000000000"},
        {"least double denormal", Extended80(4.9406564584124654e-324), "3bcd:8000000000000000"},
        {"a double denormal", Extended80(3 * 4.9406564584124654e-324), "3bce:c000000000000000"},
        {"least normal double", Extended80(DBL_MIN), "3c01:8000000000000000"},
        {"largest double", Extended80(DBL_MAX), "43fe:fffffffffffff800"},
        {"-infinity", Extended80(-std::numeric_limits<double>::infinity()),
         "ffff:8000000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bits(c.value), c.bits) << c.name;
    }
    EXPECT_TRUE(Extended80(std::numeric_limits<double>::quiet_NaN()).IsNan());
}

TEST(Extended80, OrdersSignedZerosDenormalsAndNaNs) {
    // Exponent field 0 and exponent field 1 both scale the significand by 2^-16382, so these two
    // values are adjacent and only the integer bit tells them apart.
    const Extended80 largestDenormal = X(0x0000, 0x7fffffffffffffff);
    const Extended80 leastNormal = X(0x0001, 0x8000000000000000);
    const Extended80 nan = X(0x7fff, 0xc000000000000000);
    // Signed zeros are equal, and neither is below the other.
    EXPECT_TRUE(Extended80(-0.0) == Extended80(0));
    EXPECT_FALSE(Extended80(-0.0) < Extended80(0));
    EXPECT_TRUE(largestDenormal < leastNormal);
    EXPECT_TRUE(-leastNormal < -largestDenormal);
    // The least negative denormal, a sign bit over exponent 0, sits below +0.
    EXPECT_TRUE(X(0x8000, 1) < Extended80(0));
    EXPECT_TRUE(Extended80(-1) < Extended80(-0.5));
    EXPECT_TRUE(Extended80(-1) < X(0x0000, 1));
    EXPECT_TRUE(X(0x7ffe, 0xffffffffffffffff) <
                Extended80(std::numeric_limits<double>::infinity()));
    // A NaN is unordered, so every comparison with it is false, even with itself.
    EXPECT_FALSE(nan == nan);
    EXPECT_FALSE(nan < Extended80(1));
    EXPECT_FALSE(nan > Extended80(1));
    EXPECT_FALSE(nan >= nan);
    EXPECT_TRUE(Extended80(2) == 2);
    EXPECT_TRUE(Extended80(0.25) <= 0.25);
}

#if defined(TAVIK_EXTENDED_CLASS)
// Built only when TAVIK_EXTENDED_CLASS is defined. Truncation keeps the sign, so -0.5 gives -0 and
// a positive denormal gives +0. At exponent 0x403d the last significand bit is worth 1/2 and is
// cleared, while at 0x403e it is worth 1, so the value is already whole.
TEST(Extended80, TruncatesAndTakesMagnitudesExactly) {
    const struct {
        Extended80 value;
        const char* trunc;
    } cases[] = {
        {Extended80(2.75), "4000:8000000000000000"},
        {Extended80(-0.5), "8000:0000000000000000"},
        {X(0x0000, 5), "0000:0000000000000000"},
        {X(0x403d, 0xffffffffffffffff), "403d:fffffffffffffffe"}, // 2^63 - 0.5
        {X(0x403e, 0xffffffffffffffff), "403e:ffffffffffffffff"}, // whole already
        {Extended80(-1754.9), "c009:db40000000000000"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Bits(tavik::Trunc(c.value)), c.trunc) << Bits(c.value);
    }
    // Abs clears only the sign bit, so -0 becomes +0.
    EXPECT_EQ(Bits(tavik::Abs(Extended80(-0.0))), "0000:0000000000000000");
    EXPECT_EQ(Bits(tavik::Abs(Extended80(-3))), "4000:c000000000000000");
}

// To double as the x87 unit rounds: to nearest, ties to even, denormals
// rounded once at their own last bit; long double holds every double.
TEST(Extended80, ConvertsToDoubleAndLongDoubleToNearest) {
    const struct {
        const char* name;
        Extended80 value;
        double expected;
    } cases[] = {
        {"1 + 2^-53 ties to 1", X(0x3fff, 0x8000000000000400), 1.0},
        {"1 + 3 x 2^-53 ties up", X(0x3fff, 0x8000000000000c00), 1.0 + 0x1p-51},
        {"just above a tie", X(0x3fff, 0x8000000000000401), 1.0 + 0x1p-52},
        {"2^-1075 ties to 0", X(0x3bcc, 0x8000000000000000), 0.0},
        {"3 x 2^-1076 to 2^-1074", X(0x3bcc, 0xc000000000000000), 0x1p-1074},
        {"beyond double's range", X(0x7ffe, 0xffffffffffffffff),
         std::numeric_limits<double>::infinity()},
        {"-0", X(0x8000, 0), -0.0},
    };
    // The sign is checked too, because -0.0 == 0.0 and equality alone would pass a +0.
    for (const auto& c : cases) {
        const double got = static_cast<double>(c.value);
        EXPECT_EQ(got, c.expected) << c.name;
        EXPECT_EQ(std::signbit(got), std::signbit(c.expected)) << c.name;
    }
    // Each double must survive the trip through long double and back with the same 80 bits.
    for (const double d : {0.1, -2.5, DBL_MIN, 4.9406564584124654e-324, DBL_MAX}) {
        const long double wide = static_cast<long double>(Extended80(d));
        EXPECT_EQ(wide, static_cast<long double>(d)) << d;
        EXPECT_EQ(Bits(Extended80(wide)), Bits(Extended80(d))) << d;
    }
    // A NaN and negative infinity carry over to long double.
    EXPECT_TRUE(std::isnan(static_cast<long double>(X(0x7fff, 0xc000000000000000))));
    EXPECT_EQ(static_cast<long double>(X(0xffff, 0x8000000000000000)),
              -std::numeric_limits<long double>::infinity());
}
#endif

// Encode reads a hex or decimal literal into an exponent and a significand. 0x000.00010 is 2^-16,
// so its exponent is 0x3fff - 16 = 0x3fef. 1754 lies between 2^10 and 2^11, so its exponent is
// 0x3fff + 10 = 0x4009. 0x1p-16445 is 2^-16382 x 2^-63, the least denormal, so it is significand 1
// under exponent 0.
TEST(ExtendedConstants, AreTheValuesWritten) {
    using tavik::literals::detail::Encode;
    const struct {
        const char* text;
        uint16_t exponent;
        uint64_t significand;
    } cases[] = {
        {"0xd.1b71758e219652cp-17", 0x3ff1, 0xd1b71758e219652c},
        {"0x1.999999999999999ap-5", 0x3ffa, 0xcccccccccccccccd},
        {"0x1p-16445", 0x0000, 0x0000000000000001},
        {"0x1p-16382", 0x0001, 0x8000000000000000},
        {"0x0.8p-16382", 0x0000, 0x4000000000000000},
        {"0x1.fffffffffffffffep16383", 0x7ffe, 0xffffffffffffffff},
        {"0x000.00010", 0x3fef, 0x8000000000000000},
        {"0x8000000000000000000p-64", 0x400a, 0x8000000000000000},
        {"1754", 0x4009, 0xdb40000000000000},
        {"0", 0x0000, 0x0000000000000000},
    };
    for (const auto& c : cases) {
        const auto e = Encode(c.text);
        EXPECT_EQ(e.exponent, c.exponent) << c.text;
        EXPECT_EQ(e.significand, c.significand) << c.text;
    }
    // Constants that are no 80-bit value are refused, at compile time where
    // they are constants.
    for (const char* text :
         {"0x1p16384", "0x1.00000000000000001p0", "0x1p-16446", "0x3p-16446", "1.5", "0x1g",
          "18446744073709551616", "010", "3p2", "0x1p", "0x1p1a"}) {
        // The refused texts include 2^16384, past the largest exponent; 1 + 2^-68, which needs
        // more than 64 significand bits; and 2^-16446 and 3 x 2^-16446, which lie below or between
        // the least denormals.
        EXPECT_ANY_THROW(Encode(text)) << text;
    }
}

} // namespace
