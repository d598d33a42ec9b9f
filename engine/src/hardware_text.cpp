/*
 * Converts between text and x87 long double values independently of the process locale: Parse
 * reads a whole string in a fixed "C" locale, Significant splits a magnitude into decimal digits
 * and an exponent, and General formats with to_chars.
 */
#include "tavik/extended_text.h"

#if defined(TAVIK_X87_LONG_DOUBLE)

#include <charconv>
#include <cstdlib>
#include <locale.h>

namespace tavik {
namespace {

// strtold reads the process locale's radix; the calculator's texts must not
// depend on it, so conversions use a fixed "C" locale.
locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

} // namespace

std::optional<long double> HardwareText::Parse(const std::string& number) {
    char* end = nullptr;
    const long double value = strtold_l(number.c_str(), &end, CLocale());
    // Trailing characters, infinities and NaN are all refused, including a number that overflows
    // to infinity.
    if (end != number.c_str() + number.size() || std::isinf(value) || std::isnan(value)) {
        return std::nullopt;
    }
    return value;
}

DecimalDigits HardwareText::Significant(long double value, int count) {
    char buf[96];
    // The sign is dropped; count - 1 digits after the point give count significant digits.
    const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(value),
                                   std::chars_format::scientific, count - 1);
    const std::string text(buf, res.ptr);
    const auto e = text.find('e');
    DecimalDigits d;
    for (std::size_t i = 0; i < e; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            d.digits += text[i];
        }
    }
    // Digits are read as 0.d1d2..., so 1.23e+02 with count 3 gives "123" and exponent 3.
    d.exponent = std::stoi(text.substr(e + 1)) + 1;
    return d;
}

std::string HardwareText::General(long double value, int precision) {
    char buf[96];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, precision);
    return std::string(buf, res.ptr);
}

} // namespace tavik

#endif
