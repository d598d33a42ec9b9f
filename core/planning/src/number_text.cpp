/*
 * Parses numbers typed by users. ReadNumber trims spaces and tabs and takes one optional sign. It
 * then reads either a hexadecimal count, only when count is set, or a decimal number with the
 * given decimal mark and an optional exponent. Text that fits neither throws NumberError with
 * NotANumber. A value that overflows to infinity throws TooLarge, while a decimal that underflows
 * becomes 0. The error's message quotes the untrimmed text through Printable.
 */
#include "tavik/planning/number_text.h"
#include "tavik/planning/text.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <system_error>

namespace tavik::planning {

namespace {

std::string Describe(NumberFault fault, const std::string& text) {
    // Piece by piece: GCC 12 at -O3 sees a false overlap in "'" + std::string.
    std::string said = "'";
    said += Printable(text);
    said +=
        fault == NumberFault::TooLarge ? "' is too large" : "' is not a valid floating point value";
    return said;
}

bool Digit(char c) {
    return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

// Only spaces and tabs are blanks; other whitespace is left to make the text invalid.
std::string_view Trimmed(std::string_view t) {
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    while (!t.empty() && blank(t.front())) {
        t.remove_prefix(1);
    }
    while (!t.empty() && blank(t.back())) {
        t.remove_suffix(1);
    }
    return t;
}

// The hexadecimal digits of a count after its prefix, or empty.
std::string_view HexDigits(std::string_view t) {
    // "0x1F", "$1F" and "x1F" all give "1F"; a bare "0x" or "$" gives empty and is read as a
    // decimal.
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        return t.substr(2);
    }
    if (t.size() > 1 && (t[0] == '$' || t[0] == 'x' || t[0] == 'X')) {
        return t.substr(1);
    }
    return {};
}

std::optional<double> ReadHex(std::string_view digits) {
    std::uint64_t v = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), v, 16);
    // Trailing characters, empty digits and a sign are all refused; for example "1G" stops at G
    // and is not a number.
    if (end != digits.data() + digits.size() || digits.empty() || digits[0] == '-' ||
        digits[0] == '+') {
        return std::nullopt;
    }
    // More than 64 bits of digits overflow to infinity, so the caller reports TooLarge rather than
    // NotANumber.
    if (error == std::errc::result_out_of_range) {
        return std::numeric_limits<double>::infinity();
    }
    return static_cast<double>(v);
}

// Whether t (no sign) is digits with one mark at most and an exponent;
// the decimal exponent of its leading digit, roughly, for out-of-range texts.
bool IsDecimal(std::string_view t, char mark, long& magnitude) {
    std::size_t i = 0, digits = 0, points = 0;
    long lead = 0;
    bool nonzero = false;
    for (; i < t.size() && (Digit(t[i]) || t[i] == mark); ++i) {
        if (t[i] == mark) {
            ++points;
            continue;
        }
        ++digits;
        nonzero = nonzero || t[i] != '0';
        // lead counts the integer digits from the first nonzero one, and leading zeros after the
        // mark count down. "123.4" gives 3; "0.004" gives -2.
        lead += !nonzero ? (points ? -1 : 0) : (points ? 0 : 1);
    }
    if (digits == 0 || points > 1) {
        return false;
    }
    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        // j skips the exponent's sign, if any; from marks where its digits begin.
        std::size_t j = i + 1 + (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-'));
        const std::size_t from = j;
        for (; j < t.size() && Digit(t[j]); ++j) {
            // Clamping keeps a long run of exponent digits from overflowing long; the estimate
            // only needs a sign.
            exponent = std::min(exponent * 10 + (t[j] - '0'), 100000L);
        }
        if (j == from) {
            return false;
        }
        // t[i + 1] exists here because at least one exponent digit was found.
        exponent = t[i + 1] == '-' ? -exponent : exponent;
        i = j;
    }
    // "1e400" gives 401, which is later read as too large; "1e-400" gives -399, which is read as
    // 0.
    magnitude = lead + exponent;
    return i == t.size();
}

} // namespace

NumberError::NumberError(NumberFault fault, std::string text)
    : Error(Describe(fault, text)), fault_(fault), text_(std::move(text)) {}

double ReadNumber(std::string_view given, bool count, char decimalMark) {
    const std::string_view t = Trimmed(given);
    const auto refuse = [&](NumberFault f) { return NumberError(f, std::string(given)); };
    const bool negative = !t.empty() && t[0] == '-';
    // The sign is removed before parsing and applied at the end, so "--5" leaves "-5", which is
    // not a decimal and is refused.
    const std::string_view body = !t.empty() && (t[0] == '-' || t[0] == '+') ? t.substr(1) : t;
    std::optional<double> v;
    long magnitude = 0;
    // Hex prefixes count only for counts: with count false, "x10" is not a number.
    if (count && !HexDigits(body).empty()) {
        v = ReadHex(HexDigits(body));
    } else if (IsDecimal(body, decimalMark, magnitude)) {
        std::string text(body);
        // from_chars accepts only '.', so the mark is rewritten; IsDecimal has already refused a
        // '.' when the mark differs.
        if (decimalMark != '.') {
            for (char& c : text) {
                c = c == decimalMark ? '.' : c;
            }
        }
        double d = 0;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), d);
        if (error == std::errc::result_out_of_range) {
            // Past the top it is too large; below the least double it is 0.
            d = magnitude > 0 ? std::numeric_limits<double>::infinity() : 0.0;
        } else if (error != std::errc() || end != text.data() + text.size()) {
            throw refuse(NumberFault::NotANumber);
        }
        v = d;
    }
    if (!v) {
        throw refuse(NumberFault::NotANumber);
    }
    // An infinity from either path, hex overflow or a decimal past the top, is TooLarge.
    if (!std::isfinite(*v)) {
        throw refuse(NumberFault::TooLarge);
    }
    return negative ? -*v : *v;
}

} // namespace tavik::planning
