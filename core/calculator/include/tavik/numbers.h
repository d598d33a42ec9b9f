// Number texts of the calculator: what a field may hold and how results are
// written back. Texts are UTF-8; the decimal separator is a parameter, taken
// from the user's locale by the window and fixed to "." by the command line.
#pragma once

#include "tavik/extended.h"

#include <cstdint>
#include <string>

namespace tavik {

// A field text that is not a number of the kind asked for.
class EConvertError : public Error {
public:
    using Error::Error;
};

// Real input. Accepts, in order: leading spaces (character 32 only), an
// optional sign, digits with an optional decimal separator and more digits
// (".05", "5." and a lone separator are fine, but one of digit or separator
// must be there), an optional exponent "e"/"E" with optional sign and
// optional digits, and trailing spaces. Exponent digits are read until the
// exponent reaches 500; a digit after that makes the text invalid. The value
// is the nearest extended value; too small a value becomes a denormal or 0.
// Raises EConvertError "'<text>' is not a valid floating point value" for any
// other text and for values beyond the extended range.
Extended ReadReal(const std::string& text, const std::string& separator);

// Integer input: leading spaces, then an optional sign and decimal digits in
// the 32-bit signed range, or unsigned hexadecimal after "$", "x", "X", "0x"
// or "0X", up to FFFFFFFF, taken as a two's-complement pattern. Nothing may
// follow the digits. Raises EConvertError "'<text>' is not a valid integer
// value" otherwise.
int32_t ReadInteger(const std::string& text);

// Decimal integer, "-" for negatives.
std::string FormatChannels(int32_t n);

// Fixed point with four decimals, at least five characters wide. The value
// is first taken to 18 significant digits (ties to even), then rounded at
// the fourth decimal with halves away from zero.
std::string FormatTraffic(Extended value, const std::string& separator);

// General format with up to 15 significant digits, rounded like
// FormatTraffic at the 15th digit; exponent form ("1E15") from 10^15 on and
// below 10^-4.
std::string FormatGeneral(Extended value, const std::string& separator);

// The shortest decimal text (with ".") that ReadReal reads back to exactly
// this value.
std::string ShortestText(Extended value);

} // namespace tavik
