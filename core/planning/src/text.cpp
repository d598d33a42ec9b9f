/*
 * Checks and repairs bytes so they can be shown as text, and formats numbers. SequenceAt accepts
 * only well-formed UTF-8, with no overlong forms, no surrogates and nothing past U+10FFFF; IsUtf8
 * walks a string with it. ToUtf8 keeps valid input, then tries iconv from a second character set,
 * and at last replaces each bad byte. Printable escapes control bytes as \xHH, and QuotedCell
 * chains ToUtf8, a cut at a count of characters, and Printable. ShortestText writes the shortest
 * round-trip form, and PlainDecimal expands its exponent when it falls inside the plain-decimal
 * bounds.
 */
#include "tavik/planning/text.h"

#include "tavik/planning/bounds.h"

#include <iconv.h>
#include <langinfo.h>

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>

namespace tavik::planning {

namespace {

// The length of the UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t SequenceAt(std::string_view s, std::size_t i) {
    const auto byte = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned char c = byte(i);
    if (c < 0x80) {
        return 1;
    }
    std::size_t n = 0;
    unsigned char lo = 0x80, hi = 0xBF; // the second byte's range
    // C0 and C1 are left out because they could only start overlong two-byte forms.
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        // E0 needs A0 or above to reject overlong three-byte forms, F0 needs 90 or above for the
        // same reason with four bytes, and F4 stops at 8F to cap at U+10FFFF.
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // The length is checked before the second byte is read, so a sequence cut short at the end
    // reads nothing past the string.
    if (i + n > s.size() || byte(i + 1) < lo || byte(i + 1) > hi) {
        return 0;
    }
    for (std::size_t k = 2; k < n; ++k) {
        if ((byte(i + k) & 0xC0) != 0x80) {
            return 0;
        }
    }
    return n;
}

// The bytes from the character set to UTF-8 by the C library's iconv;
// nothing when a byte does not convert.
std::optional<std::string> FromSet(std::string_view bytes, const char* set) {
    iconv_t cd = iconv_open("UTF-8", set);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    // Up to four output bytes for each input byte, plus slack; if the output still does not fit,
    // iconv fails and the conversion gives nothing.
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    // The second call flushes any shift state the character set keeps.
    if (iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &at, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    // The result is checked, so only valid UTF-8 is returned.
    return IsUtf8(out) ? std::optional(out) : std::nullopt;
}

// The locale's character set when it is not UTF-8 or ASCII, else GB18030:
// the memo's second reading.
const char* SecondSet() {
    // The answer depends on the locale set by setlocale; in the default C locale glibc reports
    // ANSI_X3.4-1968, which falls back to GB18030.
    const char* set = nl_langinfo(CODESET);
    if (set == nullptr || *set == '\0' || std::strcmp(set, "UTF-8") == 0 ||
        std::strcmp(set, "ANSI_X3.4-1968") == 0 || std::strcmp(set, "ASCII") == 0) {
        return "GB18030";
    }
    return set;
}

} // namespace

bool IsUtf8(std::string_view bytes) {
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceAt(bytes, i);
        if (n == 0) {
            return false;
        }
        i += n;
    }
    return true;
}

std::string ToUtf8(std::string_view bytes) {
    if (IsUtf8(bytes)) {
        return std::string(bytes);
    }
    if (auto text = FromSet(bytes, SecondSet())) {
        return *text;
    }
    std::string text;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceAt(bytes, i);
        // Each byte that starts no valid sequence becomes one U+FFFD and is stepped over alone, so
        // "A\xFFB" becomes A, U+FFFD, B.
        text += n ? bytes.substr(i, n) : std::string_view("\xEF\xBF\xBD");
        i += n ? n : 1;
    }
    return text;
}

std::string Printable(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string text;
    text.reserve(bytes.size());
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t n = SequenceAt(bytes, i);
        const auto c = static_cast<unsigned char>(bytes[i]);
        // U+0080..U+009F, the C1 controls, are C2 80..C2 9F.
        const bool c1 = n == 2 && c == 0xC2 && static_cast<unsigned char>(bytes[i + 1]) < 0xA0;
        // Escaped bytes are invalid bytes, C0 controls, DEL, and both bytes of a C1 control; for
        // example a newline becomes \x0A.
        if (n == 0 || c < 0x20 || c == 0x7F || c1) {
            for (std::size_t k = 0; k < (c1 ? 2 : 1); ++k) {
                const auto b = static_cast<unsigned char>(bytes[i + k]);
                text += "\\x";
                text += kHex[b >> 4];
                text += kHex[b & 15];
            }
            i += c1 ? 2 : 1;
        } else {
            text.append(bytes, i, n);
            i += n;
        }
    }
    return text;
}

std::string QuotedCell(std::string_view cell, std::size_t most) {
    const std::string text = ToUtf8(cell);
    std::size_t end = 0, characters = 0;
    // After ToUtf8 the text is valid, so SequenceAt never gives 0 here and the loop always
    // advances; the count is in code points, taken before escapes lengthen it.
    while (end < text.size() && characters < most) {
        end += SequenceAt(text, end);
        ++characters;
    }
    // Appended piece by piece: GCC 12's -O3 sees a false overlap in "'" + string.
    std::string quoted(1, '\'');
    quoted += Printable(std::string_view(text).substr(0, end));
    // The ellipsis marks a cell that was cut short.
    quoted += end < text.size() ? "…'" : "'";
    return quoted;
}

namespace {

// The decimal exponent of a power of ten, at compile time: the steps by 10
// may round a hair off the powers below 1.
constexpr int ExponentOf(double power) {
    int exponent = 0;
    for (; power >= 9.5; power /= 10) {
        ++exponent;
    }
    for (; power < 0.95; power *= 10) {
        --exponent;
    }
    return exponent;
}
static_assert(ExponentOf(1e-5) == -5 && ExponentOf(1) == 0 && ExponentOf(1e16) == 16);

} // namespace

std::string ShortestText(double value) {
    char buf[32];
    // Without a format, to_chars gives the shortest text that reads back to the same double, which
    // fits in 32 bytes.
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, value).ptr);
}

std::string PlainDecimal(const std::string& text) {
    const std::size_t e = text.find_first_of("eE");
    if (e == std::string::npos) {
        return text;
    }
    const int exponent = std::stoi(text.substr(e + 1));
    // Exponents outside the bounds keep the scientific form.
    if (exponent < ExponentOf(kPlainDecimalLeast) || exponent >= ExponentOf(kPlainDecimalLimit)) {
        return text;
    }
    const bool negative = text[0] == '-';
    std::string digits;
    int point = 0; // digits before the point
    bool seenPoint = false;
    // A leading minus is skipped by starting at index 1.
    for (std::size_t i = negative; i < e; ++i) {
        if (text[i] == '.') {
            seenPoint = true;
        } else {
            digits += text[i];
            point += !seenPoint;
        }
    }
    // Moving the point: "1.5e-3" has digits 15 and point 1, which becomes −2, giving "0.0015";
    // "1.25e+2" gives point 3 and so "125"; "1.25e1" gives "12.5".
    point += exponent;
    std::string plain;
    if (point <= 0) {
        plain = "0." + std::string(static_cast<std::size_t>(-point), '0') + digits;
    } else if (static_cast<std::size_t>(point) >= digits.size()) {
        plain = digits + std::string(static_cast<std::size_t>(point) - digits.size(), '0');
    } else {
        plain = digits.substr(0, static_cast<std::size_t>(point)) + "." +
                digits.substr(static_cast<std::size_t>(point));
    }
    return (negative ? "-" : "") + plain;
}

std::string ShortestDouble(double value) {
    return PlainDecimal(ShortestText(value));
}

std::string Counted(const std::string& count, std::string_view noun) {
    std::string text = count;
    text += ' ';
    text += noun;
    // Only the exact text "1" stays singular, so "1.0" still takes the s.
    text += count == "1" ? "" : "s";
    return text;
}

std::string PowerOfTen(double value) {
    // The log is rounded, so 0.001 gives "10^-3", and a value that is not a power of ten goes to
    // the nearest one.
    return "10^" + std::to_string(static_cast<int>(std::lround(std::log10(value))));
}

std::string CsvCell(std::string_view cell) {
    // Quoting follows CSV practice: a cell holding a comma, a quote or a line break is wrapped in
    // quotes, with inner quotes doubled, so a"b becomes "a""b".
    if (cell.find_first_of(",\"\r\n") == std::string_view::npos) {
        return std::string(cell);
    }
    std::string quoted = "\"";
    for (char c : cell) {
        quoted += c == '"' ? "\"\"" : std::string(1, c);
    }
    return quoted + "\"";
}

} // namespace tavik::planning
