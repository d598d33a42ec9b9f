/*
 * Reads field texts as reals and integers and writes results back as text. FormatTraffic and
 * FormatGeneral both take the value to 18 significant digits with EighteenDigits and round that
 * once with RoundHalfUp at their own digit, then lay the digits out around the separator. ReadReal
 * checks the field grammar itself and rewrites the accepted text into a form ExtendedText::Parse
 * reads. ShortestText searches precisions upward for the first text that reads back exactly.
 */
#include "tavik/numbers.h"

#include "tavik/extended_text.h"

#include <charconv>

namespace tavik {
namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

// Returns -1 for a character that is not a hex digit, which ReadInteger refuses.
int HexValue(char c) {
    if (IsDigit(c)) {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

// A value as decimal digits: 0.d1 d2 d3 ... x 10^exponent, no trailing
// rounding yet. Zero has no digits.
struct Decimal {
    bool negative = false;
    std::string digits;
    int exponent = 0;
};

Decimal EighteenDigits(Extended value) {
    Decimal d;
    d.negative = SignBit(value);
    // Zero, negative zero too, has no digits; its sign stays in negative.
    if (value == 0) {
        return d;
    }
    DecimalDigits digits = ExtendedText::Significant(value, 18);
    d.digits = std::move(digits.digits);
    d.exponent = digits.exponent;
    return d;
}

// Keeps `keep` leading digits, rounding the magnitude up on a following digit
// of 5 or more.
void RoundHalfUp(Decimal& d, int keep) {
    // A keep at or beyond the digit count changes nothing. A negative keep leaves no digit, since
    // the first dropped position lies left of the digits and counts as 0.
    if (keep >= static_cast<int>(d.digits.size())) {
        return;
    }
    if (keep < 0) {
        d.digits.clear();
        return;
    }
    // Example: "12995" kept to 3 drops a '9' and rounds up, so "129" becomes "130" and then "13"
    // after trimming. "999" kept to 2 carries past the first digit to "1", with the exponent one
    // higher.
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    if (up) {
        int i = keep - 1;
        while (i >= 0 && d.digits[i] == '9') {
            d.digits[i--] = '0';
        }
        if (i >= 0) {
            ++d.digits[i];
        } else {
            d.digits.insert(d.digits.begin(), '1');
            ++d.exponent;
        }
    }
    // Trimming keeps digits.size() the count of significant digits, which FormatGeneral relies on
    // when it decides whether a separator follows.
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
}

// Positions outside the digits read as '0', which fills whole-number and decimal places the digits
// do not reach.
char DigitAt(const Decimal& d, int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

} // namespace

Extended ReadReal(const std::string& text, const std::string& separator) {
    const auto invalid = [&] {
        return EConvertError("'" + text + "' is not a valid floating point value");
    };
    const std::size_t n = text.size();
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < n && IsDigit(text[i])) {
            ++i;
        }
        return text.substr(from, i - from);
    };
    while (i < n && text[i] == ' ') {
        ++i;
    }
    // The same number rewritten as "[sign]digits.digits[e[sign]digits]" for
    // the conversion, which needs a digit on both sides of the point.
    std::string number;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        number += text[i++];
    }
    const std::string whole = digits();
    std::string fraction;
    bool point = false;
    // An empty separator never matches, so with one the text can have no fraction.
    if (!separator.empty() && text.compare(i, separator.size(), separator) == 0) {
        point = true;
        i += separator.size();
        fraction = digits();
    }
    // An empty text or a sign alone fails here, while ".5" and "5." pass.
    if (whole.empty() && !point) {
        throw invalid();
    }
    // Example: " -.5e" becomes "-0.5e0", and "5." becomes "5.0".
    number += whole.empty() ? "0" : whole;
    number += '.';
    number += fraction.empty() ? "0" : fraction;
    if (i < n && (text[i] == 'e' || text[i] == 'E')) {
        ++i;
        number += 'e';
        if (i < n && (text[i] == '+' || text[i] == '-')) {
            number += text[i++];
        }
        // The leading '0' gives the exponent a digit even when the text has none, so "1e" reads as
        // "1.0e0".
        number += '0';
        // Digits count only until the exponent reaches 500; one more is left
        // over and spoils the text. The limit is part of the grammar: raising
        // or dropping it would change which texts the fields accept.
        int exponent = 0;
        // Example: "1e500" stops after "500" with nothing left over and is parsed; in "1e5001" the
        // last digit is left unread, and the end check below refuses the text.
        while (i < n && IsDigit(text[i]) && exponent < 500) {
            exponent = exponent * 10 + (text[i] - '0');
            number += text[i++];
        }
    }
    while (i < n && text[i] == ' ') {
        ++i;
    }
    if (i != n) {
        throw invalid();
    }
    // A value the parser cannot hold, such as one beyond the extended range, comes back empty and
    // is refused.
    const std::optional<Extended> value = ExtendedText::Parse(number);
    if (!value) {
        throw invalid();
    }
    return *value;
}

int32_t ReadInteger(const std::string& text) {
    const auto invalid = [&] {
        return EConvertError("'" + text + "' is not a valid integer value");
    };
    const std::size_t n = text.size();
    std::size_t i = 0;
    while (i < n && text[i] == ' ') {
        ++i;
    }
    std::size_t hex = 0;
    // The prefix is looked for only right after the spaces, so a sign before it, as in "-$1",
    // fails in the decimal loop.
    if (i < n && (text[i] == '$' || text[i] == 'x' || text[i] == 'X')) {
        hex = i + 1;
    } else if (i + 1 < n && text[i] == '0' && (text[i + 1] == 'x' || text[i + 1] == 'X')) {
        hex = i + 2;
    }
    if (hex != 0) {
        // A prefix with no digits after it is invalid.
        if (hex == n) {
            throw invalid();
        }
        uint64_t value = 0;
        for (std::size_t k = hex; k < n; ++k) {
            const int v = HexValue(text[k]);
            if (v < 0) {
                throw invalid();
            }
            value = value * 16 + static_cast<uint64_t>(v);
            // Checked after every digit, so the value never exceeds 32 bits while leading zeros
            // stay allowed: "$000000001" reads as 1.
            if (value > 0xFFFFFFFFu) {
                throw invalid();
            }
        }
        // The 32 bits are taken as two's complement: "$FFFFFFFF" reads as -1 and "$80000000" as
        // INT32_MIN.
        return static_cast<int32_t>(static_cast<uint32_t>(value));
    }
    bool negative = false;
    if (i < n && (text[i] == '+' || text[i] == '-')) {
        negative = text[i++] == '-';
    }
    if (i == n) {
        throw invalid();
    }
    int64_t value = 0;
    for (; i < n; ++i) {
        if (!IsDigit(text[i])) {
            throw invalid();
        }
        value = value * 10 + (text[i] - '0');
        // One past INT32_MAX is let through so "-2147483648" can be read; "2147483648" without a
        // minus is refused by the range check after the sign is applied.
        if (value > int64_t{INT32_MAX} + 1) {
            throw invalid();
        }
    }
    value = negative ? -value : value;
    if (value > INT32_MAX || value < INT32_MIN) {
        throw invalid();
    }
    return static_cast<int32_t>(value);
}

std::string FormatChannels(int32_t n) {
    return std::to_string(n);
}

std::string FormatTraffic(Extended value, const std::string& separator) {
    constexpr int kDecimals = 4;
    Decimal d = EighteenDigits(value);
    // Rounds at the fourth decimal. Example: 12.34567 is "1234567" with exponent 2, so 6 digits
    // are kept and the dropped '7' gives "12.3457". 0.00005 has exponent -4, keeps 0 digits and
    // rounds up to "1" with exponent -3, which gives "0.0001".
    RoundHalfUp(d, d.exponent + kDecimals);
    std::string out;
    // No sign for a value that rounds to nothing: -0.00001 is written "0.0000".
    if (d.negative && !d.digits.empty()) {
        out += '-';
    }
    if (d.digits.empty() || d.exponent <= 0) {
        out += '0';
    } else {
        for (int i = 0; i < d.exponent; ++i) {
            out += DigitAt(d, i);
        }
    }
    out += separator;
    for (int i = 0; i < kDecimals; ++i) {
        // With no digits left, every decimal place is '0'; otherwise DigitAt fills places past the
        // digits, and places before a negative exponent's first digit, with '0'.
        out += d.digits.empty() ? '0' : DigitAt(d, d.exponent + i);
    }
    if (out.size() < 5) {
        out.insert(0, 5 - out.size(), ' ');
    }
    return out;
}

std::string FormatGeneral(Extended value, const std::string& separator) {
    constexpr int kPrecision = 15;
    Decimal d = EighteenDigits(value);
    RoundHalfUp(d, kPrecision);
    if (d.digits.empty()) {
        return "0";
    }
    std::string out = d.negative ? "-" : "";
    const int count = static_cast<int>(d.digits.size());
    // Exponent form from 10^15 (exponent 16) up and below 10^-4 (exponent -4 or less): 1e15 writes
    // "1E15", and 0.00001 writes "1E-5".
    if (d.exponent > kPrecision || d.exponent < -3) {
        out += d.digits[0];
        if (count > 1) {
            out += separator;
            out.append(d.digits, 1);
        }
        out += 'E';
        out += std::to_string(d.exponent - 1);
    } else if (d.exponent <= 0) {
        out += '0';
        out += separator;
        out.append(-d.exponent, '0');
        out += d.digits;
    } else {
        // Whole digits are padded with zeros up to the exponent: 1500, digits "15" with exponent
        // 4, writes "1500".
        for (int i = 0; i < d.exponent; ++i) {
            out += DigitAt(d, i);
        }
        if (count > d.exponent) {
            out += separator;
            out.append(d.digits, d.exponent);
        }
    }
    return out;
}

std::string ShortestText(Extended value) {
    // The first precision that reads back to the same value is returned: a value read from "2.5"
    // comes back as "2.5" at precision 2.
    for (int precision = 1; precision <= 21; ++precision) {
        const std::string text = ExtendedText::General(value, precision);
        if (ExtendedText::Parse(text) == value) {
            return text;
        }
    }
    // 21 digits always read back to an 80-bit value; only a wider long
    // double's value that is none gets here.
#if defined(TAVIK_EXTENDED_CLASS)
    return ExtendedText::General(value, 21);
#else
    char buf[96];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
#endif
}

} // namespace tavik
