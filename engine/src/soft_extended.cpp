// The x87 extended arithmetic on MPFR: the same roundings as the hardware,
// for the machines that have none.
//
// Each value is loaded into a 64-bit MPFR number, the operation is rounded
// to nearest even once, and mpfr_subnormalize rounds a result below the
// normal range again, from the first rounding's direction, as the hardware
// rounds a denormal: once, at its own last bit. The exponent range is that of
// the 80-bit format, so overflow and underflow fall where the hardware's do.
#include "tavik/extended_text.h"

#include <mpfr.h>

#include <cstring>
#include <string>
#include <vector>

namespace tavik {
namespace {

constexpr mpfr_prec_t kPrecision = 64;
// MPFR writes a value as 0.1bbb x 2^e. The largest finite 80-bit value is
// just below 2^16384, and the smallest denormal, 2^-16445, is 0.1 x 2^-16444.
constexpr mpfr_exp_t kMaxExponent = 16384;
constexpr mpfr_exp_t kMinExponent = -16444;

// Puts MPFR's exponent range of this thread at the 80-bit format's. MPFR
// keeps the range per thread, and nothing else in the program uses it; the
// range is tested each time, which costs far less than setting it.
void UseExtendedRange() {
    if (mpfr_get_emin() != kMinExponent || mpfr_get_emax() != kMaxExponent) {
        mpfr_set_emin(kMinExponent);
        mpfr_set_emax(kMaxExponent);
    }
}

// A 64-bit MPFR number whose significand lives in the object itself, so that
// an operation allocates nothing.
class Register {
public:
    Register() {
        mpfr_custom_init(limbs_, kPrecision);
        mpfr_custom_init_set(value_, MPFR_ZERO_KIND, 0, kPrecision, limbs_);
    }
    Register(const Register&) = delete;
    Register& operator=(const Register&) = delete;

    mpfr_ptr get() { return value_; }

private:
    mp_limb_t limbs_[(kPrecision + GMP_NUMB_BITS - 1) / GMP_NUMB_BITS];
    mpfr_t value_;
};

#if defined(TAVIK_X87_LONG_DOUBLE) && GMP_NUMB_BITS == 64
// long double is the 80-bit format itself: its significand is the one limb
// of a 64-bit MPFR number, so both ways are a shift and an exponent.

constexpr int kBias = 16383;

void Load(Register& r, Extended a) {
    uint64_t m = 0;
    uint16_t top = 0;
    std::memcpy(&m, &a, 8);
    std::memcpy(&top, reinterpret_cast<const unsigned char*>(&a) + 8, 2);
    const int sign = top & 0x8000 ? -1 : 1;
    if (m == 0) {
        mpfr_set_zero(r.get(), sign);
        return;
    }
    // A denormal has the exponent of the smallest normal, without the
    // integer bit; a = m x 2^(biased - bias - 63).
    const int biased = (top & 0x7fff) == 0 ? 1 : top & 0x7fff;
    const int shift = __builtin_clzll(m);
    *static_cast<mp_limb_t*>(mpfr_custom_get_significand(r.get())) = m << shift;
    mpfr_custom_init_set(r.get(), sign * MPFR_REGULAR_KIND, biased - kBias + 1 - shift, kPrecision,
                         mpfr_custom_get_significand(r.get()));
}

Extended Store(Register& r) {
    const mpfr_ptr x = r.get();
    uint16_t top = mpfr_signbit(x) ? 0x8000 : 0;
    uint64_t m = 0;
    if (!mpfr_zero_p(x)) {
        // x = 0.m x 2^e with the top bit of m set, that is m x 2^(e - 64).
        m = *static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
        const int biased = static_cast<int>(mpfr_custom_get_exp(x)) - 1 + kBias;
        if (biased >= 1) {
            top = static_cast<uint16_t>(top | biased);
        } else {
            m >>= 1 - biased; // exact: subnormalized
        }
    }
    Extended a = 0;
    std::memcpy(&a, &m, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&a) + 8, &top, 2);
    return a;
}

#else
// A wider long double: MPFR converts, exactly for every 80-bit value, and
// rounds any other to the nearest one (Finish then makes it a denormal).

void Load(Register& r, Extended a);

Extended Store(Register& r) {
    return mpfr_get_ld(r.get(), MPFR_RNDN);
}
#endif

// A value rounded by MPFR with ternary value t, rounded again to a denormal
// where it lies below the normal range; EOverflow or EInvalidOp where it has
// no finite value.
Extended Finish(Register& r, int t) {
    mpfr_subnormalize(r.get(), t, MPFR_RNDN);
    if (mpfr_inf_p(r.get())) {
        throw EOverflow();
    }
    if (mpfr_nan_p(r.get())) {
        throw EInvalidOp();
    }
    return Store(r);
}

#if !(defined(TAVIK_X87_LONG_DOUBLE) && GMP_NUMB_BITS == 64)
void Load(Register& r, Extended a) {
    Finish(r, mpfr_set_ld(r.get(), a, MPFR_RNDN));
}
#endif

using Operation = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_srcptr, mpfr_rnd_t);

Extended Apply(Operation op, Extended a, Extended b) {
    UseExtendedRange();
    Register x;
    Register y;
    Register r;
    Load(x, a);
    Load(y, b);
    return Finish(r, op(r.get(), x.get(), y.get(), MPFR_RNDN));
}

} // namespace

Extended SoftArithmetic::Add(Extended a, Extended b) {
    return Apply(mpfr_add, a, b);
}

Extended SoftArithmetic::Sub(Extended a, Extended b) {
    return Apply(mpfr_sub, a, b);
}

Extended SoftArithmetic::Mul(Extended a, Extended b) {
    return Apply(mpfr_mul, a, b);
}

Extended SoftArithmetic::Div(Extended a, Extended b) {
    CheckDivisor(a, b);
    return Apply(mpfr_div, a, b);
}

Extended SoftArithmetic::Round(Extended a) {
#if defined(TAVIK_X87_LONG_DOUBLE)
    return a;
#else
    UseExtendedRange();
    Register x;
    Load(x, a);
    return Store(x);
#endif
}

std::optional<Extended> SoftText::Parse(const std::string& number) {
    UseExtendedRange();
    Register r;
    char* end = nullptr;
    const int t = mpfr_strtofr(r.get(), number.c_str(), &end, 10, MPFR_RNDN);
    if (end != number.c_str() + number.size()) {
        return std::nullopt;
    }
    try {
        return Finish(r, t);
    } catch (const EMathError&) {
        return std::nullopt;
    }
}

DecimalDigits SoftText::Significant(Extended value, int count) {
    UseExtendedRange();
    Register x;
    Load(x, std::fabs(value));
    std::vector<char> buf(static_cast<std::size_t>(count) + 2);
    mpfr_exp_t exponent = 0;
    mpfr_get_str(buf.data(), &exponent, 10, static_cast<std::size_t>(count), x.get(), MPFR_RNDN);
    return DecimalDigits{buf.data(), static_cast<int>(exponent)};
}

std::string SoftText::General(Extended value, int precision) {
    std::string out = std::signbit(value) ? "-" : "";
    if (value == 0) {
        return out + '0';
    }
    const int p = precision < 1 ? 1 : precision;
    const DecimalDigits d = Significant(value, p);
    // printf's %g: fixed point where the decimal exponent x of the rounded
    // value has -4 <= x < p, otherwise d.ddde+xx; trailing zeros dropped.
    const int x = d.exponent - 1;
    std::string whole;
    std::string fraction;
    if (x >= -4 && x < p) {
        if (x >= 0) {
            whole = d.digits.substr(0, static_cast<std::size_t>(x) + 1);
            fraction = d.digits.substr(static_cast<std::size_t>(x) + 1);
        } else {
            // Assigned piece by piece: GCC 12 sees a false overlap in string + string.
            whole.assign(1, '0');
            fraction.assign(static_cast<std::size_t>(-x - 1), '0');
            fraction += d.digits;
        }
    } else {
        whole = d.digits.substr(0, 1);
        fraction = d.digits.substr(1);
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    out += whole;
    if (!fraction.empty()) {
        out += '.';
        out += fraction;
    }
    if (x < -4 || x >= p) {
        const int magnitude = x < 0 ? -x : x;
        out += 'e';
        out += x < 0 ? '-' : '+';
        if (magnitude < 10) {
            out += '0';
        }
        out += std::to_string(magnitude);
    }
    return out;
}

} // namespace tavik
