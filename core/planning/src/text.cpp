#include "tavik/planning/text.h"

#include <iconv.h>
#include <langinfo.h>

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
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        lo = c == 0xE0 ? 0xA0 : 0x80;
        hi = c == 0xED ? 0x9F : 0xBF; // no surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        lo = c == 0xF0 ? 0x90 : 0x80;
        hi = c == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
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
    std::string out(bytes.size() * 4 + 16, '\0');
    char* in = const_cast<char*>(bytes.data());
    std::size_t inLeft = bytes.size();
    char* at = out.data();
    std::size_t outLeft = out.size();
    if (iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<std::size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &at, &outLeft) == static_cast<std::size_t>(-1)) {
        return std::nullopt;
    }
    out.resize(out.size() - outLeft);
    return IsUtf8(out) ? std::optional(out) : std::nullopt;
}

// The locale's character set when it is not UTF-8 or ASCII, else GB18030:
// the memo's second reading.
const char* SecondSet() {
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
        text += n ? bytes.substr(i, n) : std::string_view("\xEF\xBF\xBD");
        i += n ? n : 1;
    }
    return text;
}

std::string QuotedCell(std::string_view cell, std::size_t most) {
    const std::string text = ToUtf8(cell);
    std::size_t end = 0, characters = 0;
    while (end < text.size() && characters < most) {
        end += SequenceAt(text, end);
        ++characters;
    }
    // Appended piece by piece: GCC 12's -O3 sees a false overlap in "'" + string.
    std::string quoted(1, '\'');
    quoted.append(text, 0, end);
    quoted += end < text.size() ? "…'" : "'";
    return quoted;
}

} // namespace tavik::planning
