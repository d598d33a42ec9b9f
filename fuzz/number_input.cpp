// The real and integer field conversions against a model of their grammar
// written from the description alone, and, for accepted real texts, against
// the C library's strtold for the value.
//
// Input: the first byte picks the decimal separator, the rest is the text.
#include "check.h"

#include "tavik/numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>

namespace {

bool Digit(char c) {
    return c >= '0' && c <= '9';
}

// The text strtold must read for a real field text, or nothing when the
// text is not a real number of the field's grammar.
std::optional<std::string> RealModel(const std::string& t, const std::string& sep) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') {
        ++i;
    }
    std::string sign;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        sign = t[i++];
    }
    std::string whole, fraction;
    while (i < t.size() && Digit(t[i])) {
        whole += t[i++];
    }
    bool separator = false;
    if (t.compare(i, sep.size(), sep) == 0) {
        separator = true;
        i += sep.size();
        while (i < t.size() && Digit(t[i])) {
            fraction += t[i++];
        }
    }
    if (whole.empty() && !separator) {
        return std::nullopt;
    }
    std::string exponent = "0";
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        std::string expSign;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            expSign = t[i++];
        }
        long value = 0;
        while (i < t.size() && Digit(t[i])) {
            if (value >= 500) {
                return std::nullopt; // a digit after the exponent reached 500
            }
            value = value * 10 + (t[i++] - '0');
        }
        exponent = expSign + std::to_string(value);
    }
    while (i < t.size() && t[i] == ' ') {
        ++i;
    }
    if (i != t.size()) {
        return std::nullopt;
    }
    return sign + (whole.empty() ? "0" : whole) + "." + (fraction.empty() ? "0" : fraction) + "e" +
           exponent;
}

// The value of a run of digits in the base with at most `most` significant
// ones, or nothing when there is no digit or another character.
std::optional<int64_t> Magnitude(const std::string& digits, int base, const char* allowed,
                                 std::size_t most) {
    if (digits.empty() || digits.find_first_not_of(allowed) != digits.npos) {
        return std::nullopt;
    }
    const std::string significant =
        digits.substr(std::min(digits.find_first_not_of('0'), digits.size()));
    if (significant.size() > most) {
        return std::nullopt;
    }
    return significant.empty() ? 0 : std::stoll(significant, nullptr, base);
}

// The value of an integer field text, or nothing.
std::optional<int32_t> IntegerModel(const std::string& t) {
    std::size_t i = 0;
    while (i < t.size() && t[i] == ' ') {
        ++i;
    }
    const std::string rest = t.substr(i);
    std::size_t prefix = 0;
    if (rest.rfind("0x", 0) == 0 || rest.rfind("0X", 0) == 0) {
        prefix = 2;
    } else if (!rest.empty() && (rest[0] == '$' || rest[0] == 'x' || rest[0] == 'X')) {
        prefix = 1;
    }
    if (prefix) {
        const auto value = Magnitude(rest.substr(prefix), 16, "0123456789abcdefABCDEF", 8);
        if (!value) {
            return std::nullopt;
        }
        return static_cast<int32_t>(static_cast<uint32_t>(*value));
    }
    std::size_t j = 0;
    const bool negative = !rest.empty() && rest[0] == '-';
    if (!rest.empty() && (rest[0] == '+' || rest[0] == '-')) {
        j = 1;
    }
    const auto magnitude = Magnitude(rest.substr(j), 10, "0123456789", 10);
    if (!magnitude) {
        return std::nullopt;
    }
    const int64_t value = negative ? -*magnitude : *magnitude;
    if (value < INT32_MIN || value > INT32_MAX) {
        return std::nullopt;
    }
    return static_cast<int32_t>(value);
}

// The error's text, as far as a C string carries it: a NUL in the field
// text ends it.
std::string Message(const std::string& text, const char* kind) {
    return ("'" + text + "' is not a valid " + kind + " value").c_str();
}

void CheckReal(const std::string& text, const std::string& sep) {
    const std::optional<std::string> model = RealModel(text, sep);
    std::optional<long double> expected;
    if (model) {
        errno = 0;
        char* end = nullptr;
        const long double v = std::strtold(model->c_str(), &end);
        FUZZ_CHECK(*end == '\0', *model);
        if (!std::isinf(v)) {
            expected = v; // an underflow to a denormal or 0 is accepted
        }
    }
    try {
        const long double got = tavik::ReadReal(text, sep);
        FUZZ_CHECK(expected.has_value(), "accepted '" + text + "'");
        FUZZ_CHECK(std::memcmp(&got, &*expected, 10) == 0, "value of '" + text + "'");
    } catch (const tavik::EConvertError& e) {
        FUZZ_CHECK(!expected.has_value(), "refused '" + text + "'");
        FUZZ_CHECK(e.what() == Message(text, "floating point"), e.what());
    }
}

void CheckInteger(const std::string& text) {
    const std::optional<int32_t> expected = IntegerModel(text);
    try {
        const int32_t got = tavik::ReadInteger(text);
        FUZZ_CHECK(expected.has_value(), "accepted '" + text + "'");
        FUZZ_CHECK(got == *expected, "value of '" + text + "': " + std::to_string(got));
    } catch (const tavik::EConvertError& e) {
        FUZZ_CHECK(!expected.has_value(), "refused '" + text + "'");
        FUZZ_CHECK(e.what() == Message(text, "integer"), e.what());
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) {
        return 0;
    }
    // The separators of common locales: one byte, and one of two (U+066B).
    static const std::string kSeparators[] = {".", ",", "\xD9\xAB"};
    const std::string& sep = kSeparators[data[0] % 3];
    const std::string text(reinterpret_cast<const char*>(data + 1), size - 1);
    CheckReal(text, sep);
    CheckInteger(text);
    return 0;
}
