// The planner's real where long double is double (armhf, armel, mipsel): an
// unevaluated sum hi + lo of two doubles, |lo| <= half an ulp of hi, 106 bits
// in double's exponent range, as ppc64el's long double is.
//
// +, -, x and / are the error-free transformations (Knuth's two-sum,
// Dekker's two-product through fma) with the usual renormalisation, accurate
// to about 2^-104 relative. The functions of the models (log, exp, log1p,
// expm1, lgamma and the rest) are MPFR's at 128 bits, rounded back to the
// pair (double_double.cpp). Infinities and NaNs live in hi, with lo zero.
// The transformations need each double operation rounded to double, so no
// excess precision (FLT_EVAL_METHOD 0: not i386's x87, which needs no pair).
#pragma once

#include <cfloat>
#include <cmath>
#include <compare>
#include <concepts>
#include <cstdint>
#include <limits>
#include <ostream>
#include <string>
#include <type_traits>

namespace tavik::planner {

class DoubleDouble {
public:
    constexpr DoubleDouble() = default;

    template <std::floating_point T>
    constexpr DoubleDouble(T v) // NOLINT: as a long double takes a double
        : hi_(static_cast<double>(v)),
          lo_(std::isfinite(hi_) ? static_cast<double>(v - static_cast<T>(hi_)) : 0) {}

    template <std::integral T>
    requires(!std::same_as<T, bool>) constexpr DoubleDouble(
        T v) { // NOLINT: exact for 64-bit integers
        // The high 32 bits scaled and the low 32: both exact, as is their sum.
        double high = 0;
        if constexpr (std::is_signed_v<T>) {
            high = static_cast<double>(static_cast<int64_t>(v) >> 32) * 4294967296.0;
        } else {
            high = static_cast<double>(static_cast<uint64_t>(v) >> 32) * 4294967296.0;
        }
        const double low = static_cast<double>(static_cast<uint64_t>(v) & 0xffffffff);
        *this = Sum(high, low);
    }

    // "[-]d.ddd[e[-]x]" to within a few units of the last bit: the digits
    // summed in the pair, then one division by an exact power of ten.
    static constexpr DoubleDouble Decimal(const char* s) {
        const bool negative = *s == '-';
        s += negative ? 1 : 0;
        DoubleDouble v;
        int scale = 0;
        bool point = false;
        for (; (*s >= '0' && *s <= '9') || *s == '.'; ++s) {
            if (*s == '.') {
                point = true;
                continue;
            }
            v = v * 10 + (*s - '0');
            scale -= point ? 1 : 0;
        }
        if (*s == 'e' || *s == 'E') {
            ++s;
            const bool down = *s == '-';
            s += (*s == '-' || *s == '+') ? 1 : 0;
            int e = 0;
            for (; *s >= '0' && *s <= '9'; ++s) {
                e = e * 10 + (*s - '0');
            }
            scale += down ? -e : e;
        }
        if (*s != 0) {
            throw "a TAVIK_REAL constant is [-]d.ddd[e[-]x]";
        }
        if (scale < -300 || scale > 300) {
            throw "a TAVIK_REAL constant within 1e-300 to 1e300 in magnitude";
        }
        DoubleDouble power = 1; // 10^|scale|, exact up to 10^45
        for (int k = scale < 0 ? -scale : scale; k > 0; --k) {
            power = power * 10;
        }
        v = scale < 0 ? v / power : v * power;
        return negative ? -v : v;
    }

    static constexpr DoubleDouble FromParts(double hi, double lo) {
        DoubleDouble x;
        x.hi_ = hi;
        x.lo_ = lo;
        return x;
    }

    constexpr double hi() const { return hi_; }
    constexpr double lo() const { return lo_; }

    explicit constexpr operator double() const { return hi_; }
    explicit constexpr operator long double() const {
        return static_cast<long double>(hi_) + static_cast<long double>(lo_);
    }
    template <std::integral T> explicit constexpr operator T() const {
        // hi and lo of a whole value are whole; toward zero as a cast is.
        // Added modulo 2^64, so that hi = 2^63 with a negative lo stays
        // defined; in range the result is exact.
        const DoubleDouble t = Truncated(*this);
        const uint64_t high =
            t.hi_ < 0 ? 0 - static_cast<uint64_t>(-t.hi_) : static_cast<uint64_t>(t.hi_);
        const uint64_t low =
            t.lo_ < 0 ? 0 - static_cast<uint64_t>(-t.lo_) : static_cast<uint64_t>(t.lo_);
        return static_cast<T>(static_cast<int64_t>(high + low));
    }

    constexpr DoubleDouble operator-() const { return FromParts(-hi_, -lo_); }
    constexpr DoubleDouble operator+() const { return *this; }

    friend constexpr DoubleDouble operator+(DoubleDouble a, DoubleDouble b) {
        auto [s, e] = TwoSum(a.hi_, b.hi_);
        if (!std::isfinite(s) || (s == 0 && a.lo_ == 0 && b.lo_ == 0)) {
            return s; // -0 + -0 keeps its sign
        }
        auto [t, f] = TwoSum(a.lo_, b.lo_);
        e += t;
        const DoubleDouble u = QuickSum(s, e);
        return QuickSum(u.hi_, u.lo_ + f);
    }
    friend constexpr DoubleDouble operator-(DoubleDouble a, DoubleDouble b) { return a + -b; }
    friend constexpr DoubleDouble operator*(DoubleDouble a, DoubleDouble b) {
        const double p = a.hi_ * b.hi_;
        if (!std::isfinite(p) || p == 0) {
            return p;
        }
        double e = std::fma(a.hi_, b.hi_, -p);
        e += a.hi_ * b.lo_ + a.lo_ * b.hi_;
        return QuickSum(p, e);
    }
    friend constexpr DoubleDouble operator/(DoubleDouble a, DoubleDouble b) {
        const double q1 = a.hi_ / b.hi_;
        if (!std::isfinite(q1) || q1 == 0 || !std::isfinite(b.hi_)) {
            return q1;
        }
        DoubleDouble r = a - b * q1;
        const double q2 = r.hi_ / b.hi_;
        r = r - b * q2;
        const double q3 = r.hi_ / b.hi_;
        return QuickSum(q1, q2) + q3;
    }

    constexpr DoubleDouble& operator+=(DoubleDouble b) { return *this = *this + b; }
    constexpr DoubleDouble& operator-=(DoubleDouble b) { return *this = *this - b; }
    constexpr DoubleDouble& operator*=(DoubleDouble b) { return *this = *this * b; }
    constexpr DoubleDouble& operator/=(DoubleDouble b) { return *this = *this / b; }

    friend constexpr std::partial_ordering operator<=>(DoubleDouble a, DoubleDouble b) {
        const std::partial_ordering high = a.hi_ <=> b.hi_;
        return high == 0 ? a.lo_ <=> b.lo_ : high;
    }
    friend constexpr bool operator==(DoubleDouble a, DoubleDouble b) {
        return a.hi_ == b.hi_ && a.lo_ == b.lo_;
    }

    static constexpr DoubleDouble Truncated(DoubleDouble x) {
        const double h = std::trunc(x.hi_);
        if (h != x.hi_) {
            return h; // hi has a fraction, so |x| < 2^52 and lo does not count
        }
        // hi is whole; lo may still carry a fraction, of the opposite sign.
        const double l = std::trunc(x.lo_);
        if (x.hi_ > 0 && x.lo_ < 0 && l != x.lo_) {
            return Sum(h, l - 1);
        }
        if (x.hi_ < 0 && x.lo_ > 0 && l != x.lo_) {
            return Sum(h, l + 1);
        }
        return Sum(h, l);
    }

private:
    struct Pair {
        double s, e;
    };
    static constexpr Pair TwoSum(double a, double b) {
        const double s = a + b;
        const double bb = s - a;
        return {s, (a - (s - bb)) + (b - bb)};
    }
    // |a| >= |b|, or a = 0.
    static constexpr DoubleDouble QuickSum(double a, double b) {
        const double s = a + b;
        if (!std::isfinite(s)) {
            return FromParts(s, 0);
        }
        return FromParts(s, b - (s - a));
    }
    static constexpr DoubleDouble Sum(double a, double b) {
        const auto [s, e] = TwoSum(a, b);
        return FromParts(s, std::isfinite(s) ? e : 0);
    }

    double hi_ = 0;
    double lo_ = 0;
};

// The functions the models call on their real, found beside the standard
// library's where the argument is a DoubleDouble.
constexpr bool isfinite(DoubleDouble x) {
    return std::isfinite(x.hi());
}
constexpr bool isnan(DoubleDouble x) {
    return std::isnan(x.hi());
}
constexpr bool isinf(DoubleDouble x) {
    return std::isinf(x.hi());
}
constexpr bool signbit(DoubleDouble x) {
    return std::signbit(x.hi());
}
constexpr DoubleDouble fabs(DoubleDouble x) {
    return x.hi() < 0 || (x.hi() == 0 && std::signbit(x.hi())) ? -x : x;
}
constexpr DoubleDouble fmin(DoubleDouble a, DoubleDouble b) {
    return isnan(a) ? b : isnan(b) ? a : b < a ? b : a;
}
constexpr DoubleDouble fmax(DoubleDouble a, DoubleDouble b) {
    return isnan(a) ? b : isnan(b) ? a : a < b ? b : a;
}
constexpr DoubleDouble copysign(DoubleDouble magnitude, DoubleDouble sign) {
    return signbit(magnitude) == signbit(sign) ? magnitude : -magnitude;
}
constexpr DoubleDouble trunc(DoubleDouble x) {
    return DoubleDouble::Truncated(x);
}
constexpr DoubleDouble floor(DoubleDouble x) {
    const DoubleDouble t = trunc(x);
    return t > x ? t - 1 : t;
}
constexpr DoubleDouble ceil(DoubleDouble x) {
    const DoubleDouble t = trunc(x);
    return t < x ? t + 1 : t;
}
// The next pair toward `toward`, a unit of the 106th bit away.
inline DoubleDouble nextafter(DoubleDouble x, DoubleDouble toward) {
    if (isnan(x) || isnan(toward)) {
        return std::numeric_limits<double>::quiet_NaN();
    }
    if (x == toward || !isfinite(x)) {
        return x == toward ? toward : x;
    }
    const double least = std::numeric_limits<double>::denorm_min();
    const double step =
        x.hi() == 0 ? least : std::fmax(std::ldexp(1.0, std::ilogb(x.hi()) - 105), least);
    return x < toward ? x + step : x - step;
}

// Halves away from zero, as std::round: the fraction x - trunc(x) is exact.
constexpr DoubleDouble round(DoubleDouble x) {
    const DoubleDouble t = trunc(x);
    const DoubleDouble fraction = x - t;
    if (fraction >= 0.5) {
        return t + 1;
    }
    if (fraction <= -0.5) {
        return t - 1;
    }
    return t;
}

// For diagnostics: the two parts.
inline std::ostream& operator<<(std::ostream& out, DoubleDouble x) {
    out << x.hi();
    if (x.lo() != 0) {
        out << (x.lo() > 0 ? "+" : "") << x.lo();
    }
    return out;
}

DoubleDouble sqrt(DoubleDouble x);
DoubleDouble log(DoubleDouble x);
DoubleDouble log10(DoubleDouble x);
DoubleDouble log1p(DoubleDouble x);
DoubleDouble exp(DoubleDouble x);
DoubleDouble expm1(DoubleDouble x);
DoubleDouble cos(DoubleDouble x);
DoubleDouble pow(DoubleDouble x, DoubleDouble y);
// log |Gamma(x)|, and the sign of Gamma(x) in *sign.
DoubleDouble lgamma_r(DoubleDouble x, int* sign);

// "d.ddde-x" to `digits` significant digits, rounded to nearest, trailing
// zeros dropped; "inf", "-inf" or "nan" for those.
std::string ScientificText(DoubleDouble x, int digits);

} // namespace tavik::planner

template <> struct std::numeric_limits<tavik::planner::DoubleDouble> {
    using T = tavik::planner::DoubleDouble;

    static constexpr bool is_specialized = true;
    static constexpr bool is_signed = true;
    static constexpr bool is_integer = false;
    static constexpr bool is_exact = false;
    static constexpr bool has_infinity = true;
    static constexpr bool has_quiet_NaN = true;
    static constexpr int radix = 2;
    static constexpr int digits = 106;
    static constexpr int digits10 = 31;
    static constexpr int max_digits10 = 33;
    static constexpr int min_exponent = std::numeric_limits<double>::min_exponent + 53;
    static constexpr int max_exponent = std::numeric_limits<double>::max_exponent;
    static constexpr int max_exponent10 = std::numeric_limits<double>::max_exponent10;
    static constexpr T min() noexcept { return std::numeric_limits<double>::min(); }
    static constexpr T max() noexcept { return std::numeric_limits<double>::max(); }
    static constexpr T lowest() noexcept { return -std::numeric_limits<double>::max(); }
    static constexpr T epsilon() noexcept { return 0x1p-104; }
    static constexpr T infinity() noexcept { return std::numeric_limits<double>::infinity(); }
    static constexpr T quiet_NaN() noexcept { return std::numeric_limits<double>::quiet_NaN(); }
    static constexpr T denorm_min() noexcept { return std::numeric_limits<double>::denorm_min(); }
};
