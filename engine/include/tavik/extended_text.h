// Decimal texts of extended values, correctly rounded both ways, by the C
// library on the x87 format (HardwareText) or by MPFR (SoftText). The number
// texts of the calculator are built on these three conversions alone.
#pragma once

#include "tavik/extended.h"

#include <optional>
#include <string>

namespace tavik {

// |value| = 0.d1 d2 d3 ... x 10^exponent.
struct DecimalDigits {
    std::string digits;
    int exponent = 0;
};

#if defined(TAVIK_X87_LONG_DOUBLE)
// On long double, the x87 unit's format, even where Extended80 carries the
// engine's values.
struct HardwareText {
    // A number "[sign]digits.digits[e[sign]digits]" as the nearest extended
    // value (ties to even, denormals included); none when it overflows or is
    // not wholly such a number.
    static std::optional<long double> Parse(const std::string& number);
    // The first `count` significant digits of a non-zero value, rounded to
    // nearest, ties to even.
    static DecimalDigits Significant(long double value, int count);
    // printf's "%.<precision>Lg" in the "C" locale.
    static std::string General(long double value, int precision);
};
#endif

struct SoftText {
    static std::optional<Extended> Parse(const std::string& number);
    static DecimalDigits Significant(Extended value, int count);
    static std::string General(Extended value, int precision);
};

#if defined(TAVIK_SOFT_EXTENDED)
using ExtendedText = SoftText;
#else
using ExtendedText = HardwareText;
#endif

} // namespace tavik
