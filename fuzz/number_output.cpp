// The traffic (four decimals) and user-count (15 digits) texts: their shape,
// their exact digits against a decimal model built on glibc's correctly
// rounded printf, and that the field reader takes them back to within half
// a unit of their last digit. The shortest exact text must read back
// exactly.
//
// Input: a sign/separator byte, two exponent bytes and eight significand
// bytes: any finite extended value, denormals included.
#include "check.h"

#include "tavik/numbers.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

namespace {

struct Decimal {
    bool negative = false;
    std::string digits; // no leading zero; empty for zero
    int exponent = 0;   // value = 0.digits × 10^exponent
};

// Rounds to 18 significant digits with printf (ties to even), then at
// `keep` digits with halves away from zero, dropping trailing zeros.
Decimal Round(long double v, int keep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    Decimal d;
    d.negative = std::signbit(v);
    d.digits = std::string(1, buf[0]) + std::string(buf + 2, 17);
    d.exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    if (d.digits == std::string(18, '0')) {
        return {};
    }
    if (keep < 0) {
        return {};
    }
    if (keep < 18) {
        const bool up = d.digits[keep] >= '5';
        d.digits.resize(keep);
        if (up) {
            int i = keep - 1;
            while (i >= 0 && d.digits[i] == '9') {
                d.digits[i--] = '0';
            }
            if (i < 0) {
                d.digits = "1" + d.digits; // insert() trips GCC 12's -Wrestrict at -O3
                ++d.exponent;
            } else {
                ++d.digits[i];
            }
        }
    }
    while (!d.digits.empty() && d.digits.back() == '0') {
        d.digits.pop_back();
    }
    if (d.digits.empty()) {
        return {};
    }
    return d;
}

char DigitAt(const Decimal& d, int i) {
    return i >= 0 && i < static_cast<int>(d.digits.size()) ? d.digits[i] : '0';
}

std::string TrafficModel(long double v, const std::string& sep) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17Le", std::fabs(v));
    const int exponent = std::atoi(std::strchr(buf, 'e') + 1) + 1;
    const Decimal d = Round(v, exponent + 4);
    std::string out = d.negative && !d.digits.empty() ? "-" : "";
    if (d.exponent <= 0 || d.digits.empty()) {
        out += '0';
    }
    for (int i = 0; i < d.exponent && !d.digits.empty(); ++i) {
        out += DigitAt(d, i);
    }
    out += sep;
    for (int i = 0; i < 4; ++i) {
        out += DigitAt(d, d.exponent + i);
    }
    return out;
}

std::string GeneralModel(long double v, const std::string& sep) {
    const Decimal d = Round(v, 15);
    if (d.digits.empty()) {
        return "0";
    }
    const std::string sign = d.negative ? "-" : "";
    const std::string& g = d.digits;
    const int n = static_cast<int>(g.size());
    const int e = d.exponent; // the first digit stands for 10^(e-1)
    if (e - 1 >= 15 || e - 1 < -4) {
        return sign + g[0] + (n > 1 ? sep + g.substr(1) : "") + "E" + std::to_string(e - 1);
    }
    if (e <= 0) {
        return sign + "0" + sep + std::string(-e, '0') + g;
    }
    std::string whole;
    for (int i = 0; i < e; ++i) {
        whole += DigitAt(d, i);
    }
    return sign + whole + (n > e ? sep + g.substr(e) : "");
}

std::string Dotted(std::string text, const std::string& sep) {
    if (const auto at = text.find(sep); at != text.npos) {
        text = text.substr(0, at) + "." + text.substr(at + sep.size()); // as above
    }
    return text;
}

bool AllDigits(const std::string& t, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (t[i] < '0' || t[i] > '9') {
            return false;
        }
    }
    return from < to;
}

// -?(0|[1-9][0-9]*)\.[0-9]{4}
bool FixedShape(const std::string& t) {
    const std::size_t from = t[0] == '-' ? 1 : 0;
    const std::size_t dot = t.find('.');
    return dot != t.npos && dot + 5 == t.size() && AllDigits(t, from, dot) &&
           (t[from] != '0' || dot == from + 1) && AllDigits(t, dot + 1, t.size());
}

// 0, or an optional '-' and a mantissa of at most 15 significant digits with
// no trailing zero after a point, either plain or as d[.ddd]E[-]x.
bool GeneralShape(const std::string& t) {
    if (t == "0") {
        return true;
    }
    const std::size_t from = t[0] == '-' ? 1 : 0;
    const std::size_t e = t.find('E');
    const std::string m = t.substr(from, e == t.npos ? t.npos : e - from);
    const std::size_t dot = m.find('.');
    const std::size_t whole = dot == m.npos ? m.size() : dot;
    if (!AllDigits(m, 0, whole) || (dot != m.npos && !AllDigits(m, dot + 1, m.size())) ||
        (dot != m.npos && m.back() == '0') || (m[0] == '0' && whole > 1)) {
        return false;
    }
    const std::string digits = m.substr(0, whole) + (dot == m.npos ? "" : m.substr(dot + 1));
    const std::size_t first = digits.find_first_not_of('0');
    if (first == digits.npos || digits.size() - first > 15) {
        return false;
    }
    if (e == t.npos) {
        return true;
    }
    const std::size_t x = t[e + 1] == '-' ? e + 2 : e + 1;
    return whole == 1 && m[0] != '0' && AllDigits(t, x, t.size()) && t[x] != '0';
}

// |read − v| within half a unit of the text's last digit, plus the rounding
// to 18 digits that comes first and the binary rounding of the read.
void CheckReadBack(long double v, const std::string& text, const std::string& sep,
                   long double unit) {
    const long double back = std::strtold(Dotted(text, sep).c_str(), nullptr);
    if (std::isinf(back)) {
        // Only the largest values may round up past the extended range.
        FUZZ_CHECK(std::fabs(v) > 1.1e4932L, text);
        return;
    }
    FUZZ_CHECK(tavik::ReadReal(text, sep) == back, text);
    const long double eighteen = std::fabs(v) * 1e-17L;
    const long double slack = 4 * std::fabs(std::nextafterl(back, 0) - back);
    FUZZ_CHECK(std::fabs(back - v) <= unit / 2 + eighteen + slack, text);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 11) {
        return 0;
    }
    static const std::string kSeparators[] = {".", ",", "\xD9\xAB"};
    const std::string& sep = kSeparators[(data[0] >> 1) % 3];
    // Half the inputs stay within 2^±128, where the figures a user sees
    // lie; the other half span the whole range.
    const int raw = data[1] | data[2] << 8;
    const int biased = raw & 0x8000 ? 16383 + (raw & 0xFF) - 128 : raw & 0x7FFF;
    uint64_t significand;
    std::memcpy(&significand, data + 3, 8);
    // Every finite value: a 64-bit integer scaled by any power of two.
    long double v = std::ldexp(static_cast<long double>(significand), biased - 16383 - 63);
    if (std::isinf(v)) {
        return 0;
    }
    if (data[0] & 1) {
        v = -v;
    }

    const std::string traffic = tavik::FormatTraffic(v, sep);
    FUZZ_CHECK(traffic == TrafficModel(v, sep), traffic + " vs " + TrafficModel(v, sep));
    FUZZ_CHECK(FixedShape(Dotted(traffic, sep)), traffic);
    CheckReadBack(v, traffic, sep, 1e-4L);

    const std::string users = tavik::FormatGeneral(v, sep);
    FUZZ_CHECK(users == GeneralModel(v, sep), users + " vs " + GeneralModel(v, sep));
    FUZZ_CHECK(GeneralShape(Dotted(users, sep)), users);
    const std::size_t e = users.find('E');
    const std::string mantissa = Dotted(users.substr(0, e), sep);
    const auto dot = mantissa.find('.');
    const int decimals = dot == mantissa.npos ? 0 : static_cast<int>(mantissa.size() - dot - 1);
    const int scale = e == users.npos ? 0 : std::stoi(users.substr(e + 1));
    CheckReadBack(v, users, sep, std::pow(10.0L, scale - decimals));

    const std::string exact = tavik::ShortestText(v);
    FUZZ_CHECK(tavik::ReadReal(exact, ".") == v, exact);
    return 0;
}
