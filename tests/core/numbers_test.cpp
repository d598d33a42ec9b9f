// Reading and writing the calculator's number texts.
#include "extended_bits.h"
#include "tavik/numbers.h"

#include <gtest/gtest.h>

#include <climits>
#include <limits>
#include <string>

namespace {

using tavik::Extended;

// One text read with a given separator; the value is the expected result in accepted cases and is
// unused in rejected ones.
struct RealCase {
    const char* text;
    const char* separator;
    Extended value;
};

// The 80-bit values nearest some texts, written out: a long double literal
// is rounded to whatever long double is, which may be wider.
const Extended k005 = EXT(0x1.999999999999999ap-5);
const Extended k01 = EXT(0x1.999999999999999ap-4);
// The largest power of ten the reader accepts, near the top of the 80-bit range; 1e4933 is
// refused.
const Extended k1e4932 = EXT(0x1.ae596552b8fded9ap+16383);
// A denormal, below the smallest normal 80-bit value, read from 3e-4950.
const Extended k3e4950 = EXT(0x1p-16442);
const Extended kThird = EXT(0x1.5555555555555556p-2);
// The largest finite 80-bit value, used to check ShortestText round trips at the top of the range.
const Extended kMax = EXT(0x1.fffffffffffffffep+16383);

// The reader is loose about missing parts: digits may be absent on either side of the separator, a
// lone separator reads 0, a trailing exponent mark or sign is ignored, and spaces around the
// number are allowed; too small a value reads as 0, and extra digits round to the nearest value.
TEST(ReadReal, AcceptedTexts) {
    const RealCase cases[] = {
        {"0.05", ".", k005},
        {".05", ".", k005},
        {"5.", ".", 5},
        {".", ".", 0},
        {"5e", ".", 5},
        {"5e+", ".", 5},
        {" +5 ", ".", 5},
        {"-2.5", ".", -EXT(2.5)},
        {"1E3", ".", 1000},
        {"2.5e-3", ".", EXT(0x1.47ae147ae147ae14p-9)},
        {"0001e0000002", ".", 100},
        {"1e4932", ".", k1e4932},
        {"1e-4999", ".", 0},
        {"3e-4950", ".", k3e4950}, // a denormal
        {"0,05", ",", k005},
        {",5", ",", EXT(0.5)},
        {"0.1000000000000000000000000000001", ".", k01},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tavik::ReadReal(c.text, c.separator), c.value);
    }
}

// Each refusal is an EConvertError quoting the text: tabs, the other separator, hex, inf and nan,
// exponents that overflow or lie far below the denormals, and non-ASCII digits.
TEST(ReadReal, RejectedTexts) {
    const RealCase cases[] = {
        {"", ".", 0},       {"\t5", ".", 0},     {"5\t", ".", 0},     {"abc", ".", 0},
        {"1e4933", ".", 0}, {"1e-5000", ".", 0}, {"1e40000", ".", 0}, {"+", ".", 0},
        {"e5", ".", 0},     {"-e5", ".", 0},     {"1.2.3", ".", 0},   {"0.05", ",", 0},
        {"1,5", ".", 0},    {"5 5", ".", 0},     {"--5", ".", 0},     {"0x10", ".", 0},
        {"inf", ".", 0},    {"nan", ".", 0},     {"1e5.5", ".", 0},   {"１", ".", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            tavik::ReadReal(c.text, c.separator);
            // Reached only when the read did not throw.
            ADD_FAILURE() << "accepted";
        } catch (const tavik::EConvertError& e) {
            EXPECT_EQ(e.what(),
                      "'" + std::string(c.text) + "' is not a valid floating point value");
        }
    }
}

// Hex takes a $, x, X or 0x prefix and is read as a 32-bit pattern, so $FFFFFFFF is -1, and
// leading zeros may pad it; decimal must fit int32, a sign may not precede hex, and leading spaces
// pass where trailing ones do not.
TEST(ReadInteger, AcceptedAndRejectedTexts) {
    const struct {
        const char* text;
        int32_t value;
    } accepted[] = {
        {"15", 15},
        {"$F", 15},
        {"x1f", 31},
        {"X1F", 31},
        {"0x10", 16},
        {"0X7FFFFFFF", INT32_MAX},
        {"$FFFFFFFF", -1},
        {"$80000000", INT32_MIN},
        {"  -2147483648", INT32_MIN},
        {"+7", 7},
        {"$00000000FF", 255},
        {"0", 0},
        {"-0", 0},
        {"007", 7},
    };
    for (const auto& c : accepted) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tavik::ReadInteger(c.text), c.value);
    }
    const char* rejected[] = {
        "$1FFFFFFFF", "-$5", "+0x5", "0x",         "$",           "15 ",
        "",           " ",   "abc",  "2147483648", "-2147483649", "+",
        "1.5",        "$G",  "0x-1", "\t15",       "1e3",         "99999999999999999999"};
    for (const char* text : rejected) {
        SCOPED_TRACE(text);
        try {
            tavik::ReadInteger(text);
            ADD_FAILURE() << "accepted";
        } catch (const tavik::EConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

struct FormatCase {
    Extended value;
    const char* separator;
    const char* text;
};

TEST(FormatTraffic, FourDecimals) {
    const FormatCase cases[] = {
        {EXT(10.63201904296875), ".", "10.6320"},
        {0, ".", "0.0000"},
        {EXT(0.00004), ".", "0.0000"},
        // 0.00005 is stored a little below 5e-5; its 18-digit form is not.
        {EXT(0.00005), ".", "0.0001"},
        {EXT(2.71825), ".", "2.7183"},
        {EXT(0.99995), ".", "1.0000"},
        {EXT(9999.99995), ".", "10000.0000"},
        {EXT(1534.50201), ".", "1534.5020"},
        {-EXT(1.5), ".", "-1.5000"},
        {EXT(12345678.9), ".", "12345678.9000"},
        {EXT(10.63201904296875), ",", "10,6320"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tavik::FormatTraffic(c.value, c.separator), c.text);
    }
}

// Up to 15 significant digits in plain form; a value that reaches 1E15, even by rounding
// 999999999999999.5, switches to exponent form, as do small values such as 2.5E-5, and negative
// zero prints as 0.
TEST(FormatGeneral, FifteenDigits) {
    const FormatCase cases[] = {
        {531, ".", "531"},
        {0, ".", "0"},
        {-EXT(0.0), ".", "0"},
        {-12, ".", "-12"},
        {EXT(999999999999999.0), ".", "999999999999999"},
        {EXT(100000000000000.5), ".", "100000000000001"},
        {EXT(999999999999999.5), ".", "1E15"},
        {EXT(1e15), ".", "1E15"},
        {-EXT(1e15), ".", "-1E15"},
        {EXT(1234567890123456.0), ".", "1.23456789012346E15"},
        {EXT(1.5e300), ",", "1,5E300"},
        {EXT(0.5), ",", "0,5"},
        {EXT(0.0001), ".", "0.0001"},
        {EXT(0.000025), ".", "2.5E-5"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(tavik::FormatGeneral(c.value, c.separator), c.text);
    }
}

// Each value, from a denormal to the largest, must read back exactly from its text; the last two
// checks show short texts, such as 0.1 for the value nearest 0.1.
TEST(ShortestText, ReadsBackExactly) {
    const Extended values[] = {
        EXT(10.63201904296875), k01, kThird, k1e4932, k3e4950, -EXT(2.5), kMax};
    for (const Extended v : values) {
        const std::string text = tavik::ShortestText(v);
        SCOPED_TRACE(text);
        EXPECT_EQ(tavik::ReadReal(text, "."), v);
    }
    EXPECT_EQ(tavik::ShortestText(k01), "0.1");
    EXPECT_EQ(tavik::ShortestText(EXT(10.63201904296875)), "10.63201904296875");
}

// Plain signed decimal, down to INT32_MIN.
TEST(FormatChannels, DecimalText) {
    EXPECT_EQ(tavik::FormatChannels(15), "15");
    EXPECT_EQ(tavik::FormatChannels(-3), "-3");
    EXPECT_EQ(tavik::FormatChannels(INT32_MIN), "-2147483648");
}

} // namespace
