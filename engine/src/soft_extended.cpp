// The x87 extended arithmetic on MPFR: the same roundings as the hardware,
// for the machines that have none.
//
// Each value is loaded into a 64-bit MPFR number, the operation is rounded
// to nearest even once, and mpfr_subnormalize rounds a result below the
// normal range again, from the first rounding's direction, as the hardware
// rounds a denormal: once, at its own last bit. The exponent range is that of
// the 80-bit format, so overflow and underflow fall where the hardware's do.
#include "tavik/extended_text.h"

#define MPFR_USE_INTMAX_T 1 // mpfr_set_uj_2exp and mpfr_get_uj
#include <mpfr.h>

#include <cstdint>
#include <limits>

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
// keeps the range per thread; the planner's pair of doubles also uses MPFR,
// whose values all lie inside this range. The range is tested each time,
// which costs far less than setting it.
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

constexpr int kBias = 16383;

// The 80 bits of a value: sign and biased exponent, and the 64-bit
// significand with its integer bit (clear in a denormal).
struct Bits80 {
    uint16_t top = 0;
    uint64_t significand = 0;
};

// The carrier's bits. Where it has none of the 80-bit format's (a wider
// long double that is no 80-bit value, or one whose layout is not handled
// here), Unpack says so, and Load has MPFR round the value.
#if defined(TAVIK_EXTENDED_CLASS)
bool Unpack(Extended a, Bits80& b) {
    b.top = a.top();
    b.significand = a.significand();
    return (b.top & 0x7fff) != 0x7fff;
}

Extended Pack(const Bits80& b) {
    return Extended80::FromBits(b.top, b.significand);
}
#define TAVIK_EXTENDED_BITS 1

#elif defined(TAVIK_X87_LONG_DOUBLE)
// long double is the 80-bit format itself.
bool Unpack(Extended a, Bits80& b) {
    std::memcpy(&b.significand, &a, 8);
    std::memcpy(&b.top, reinterpret_cast<const unsigned char*>(&a) + 8, 2);
    return true;
}

Extended Pack(const Bits80& b) {
    Extended a = 0;
    std::memcpy(&a, &b.significand, 8);
    std::memcpy(reinterpret_cast<unsigned char*>(&a) + 8, &b.top, 2);
    return a;
}
#define TAVIK_EXTENDED_BITS 1

#elif LDBL_MANT_DIG == 113 && LDBL_MAX_EXP == 16384 && defined(__BYTE_ORDER__) &&                  \
    __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
// Little-endian IEEE quad (arm64, riscv64, loong64): the same sign and 15-bit
// exponent, and the 80-bit significand's 63 bits after the integer bit are
// the top of the quad's 112-bit fraction, for denormals too. A quad whose
// last 49 bits are not zero is no 80-bit value. A big-endian quad (s390x)
// goes through MPFR's own conversions, below.
constexpr uint64_t kLow49 = (uint64_t{1} << 49) - 1;
constexpr uint64_t kLow48 = (uint64_t{1} << 48) - 1;

bool Unpack(Extended a, Bits80& b) {
    uint64_t w[2]; // the low word first
    std::memcpy(w, &a, sizeof w);
    const uint64_t low = w[0];
    const uint64_t high = w[1];
    b.top = static_cast<uint16_t>(high >> 48);
    if ((low & kLow49) != 0 || (b.top & 0x7fff) == 0x7fff) {
        return false;
    }
    b.significand = (high & kLow48) << 15 | low >> 49;
    if ((b.top & 0x7fff) != 0) {
        b.significand |= uint64_t{1} << 63;
    }
    return true;
}

Extended Pack(const Bits80& b) {
    const uint64_t w[2] = {b.significand << 49,
                           uint64_t{b.top} << 48 | (b.significand >> 15 & kLow48)};
    Extended a = 0;
    std::memcpy(&a, w, sizeof w);
    return a;
}
#define TAVIK_EXTENDED_BITS 1
#endif

#if defined(TAVIK_EXTENDED_BITS)
// A denormal has the exponent of the smallest normal, without the integer
// bit: a = m x 2^(biased - bias - 63), and in MPFR's terms 0.m x 2^e.
void SetBits(Register& r, const Bits80& b) {
    const int sign = b.top & 0x8000 ? -1 : 1;
    if (b.significand == 0) {
        mpfr_set_zero(r.get(), sign);
        return;
    }
    const int biased = (b.top & 0x7fff) == 0 ? 1 : b.top & 0x7fff;
#if GMP_NUMB_BITS == 64
    // The significand is the number's one limb: a shift and an exponent.
    const int shift = __builtin_clzll(b.significand);
    *static_cast<mp_limb_t*>(mpfr_custom_get_significand(r.get())) = b.significand << shift;
    mpfr_custom_init_set(r.get(), sign * MPFR_REGULAR_KIND, biased - kBias + 1 - shift, kPrecision,
                         mpfr_custom_get_significand(r.get()));
#else
    mpfr_set_uj_2exp(r.get(), b.significand, biased - kBias - 63, MPFR_RNDN); // exact
    if (sign < 0) {
        mpfr_neg(r.get(), r.get(), MPFR_RNDN);
    }
#endif
}

// x is subnormalized, so a denormal's significand loses only zeros.
Bits80 GetBits(mpfr_srcptr x) {
    Bits80 b;
    b.top = mpfr_signbit(x) ? 0x8000 : 0;
    if (mpfr_zero_p(x)) {
        return b;
    }
    // x = 0.m x 2^e with the top bit of m set, that is m x 2^(e - 64).
    const mpfr_exp_t e = mpfr_get_exp(x);
#if GMP_NUMB_BITS == 64
    b.significand = *static_cast<const mp_limb_t*>(mpfr_custom_get_significand(x));
#else
    Register m;
    mpfr_abs(m.get(), x, MPFR_RNDN);
    mpfr_set_exp(m.get(), 64);
    b.significand = mpfr_get_uj(m.get(), MPFR_RNDN); // exact: 64 bits
#endif
    const int biased = static_cast<int>(e) - 1 + kBias;
    if (biased >= 1) {
        b.top = static_cast<uint16_t>(b.top | biased);
    } else {
        b.significand >>= 1 - biased;
    }
    return b;
}

bool LoadBits(Register& r, Extended a) {
    Bits80 b;
    if (!Unpack(a, b)) {
        return false;
    }
    SetBits(r, b);
    return true;
}

Extended Store(Register& r) {
    return Pack(GetBits(r.get()));
}
#else
bool LoadBits(Register&, Extended) {
    return false;
}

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

// A value rounded to the nearest 80-bit one where it is none; EOverflow where
// that is beyond the range.
Extended Load(Register& r, Extended a) {
#if defined(TAVIK_EXTENDED_CLASS)
    // Only an infinity or a NaN has no bits to load.
    if (!LoadBits(r, a)) {
        if (IsNan(a)) {
            throw EInvalidOp();
        }
        throw EOverflow();
    }
    return a;
#else
    return LoadBits(r, a) ? a : Finish(r, mpfr_set_ld(r.get(), a, MPFR_RNDN));
#endif
}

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
    UseExtendedRange();
    Register x;
    return Load(x, a);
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
    Load(x, Abs(value));
    std::vector<char> buf(static_cast<std::size_t>(count) + 2);
    mpfr_exp_t exponent = 0;
    mpfr_get_str(buf.data(), &exponent, 10, static_cast<std::size_t>(count), x.get(), MPFR_RNDN);
    return DecimalDigits{buf.data(), static_cast<int>(exponent)};
}

std::string SoftText::General(Extended value, int precision) {
    std::string out = SignBit(value) ? "-" : "";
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

#if defined(TAVIK_EXTENDED_CLASS)
Extended80::Extended80(long double v) {
    UseExtendedRange();
    Register r;
    mpfr_subnormalize(r.get(), mpfr_set_ld(r.get(), v, MPFR_RNDN), MPFR_RNDN);
    const uint16_t sign = mpfr_signbit(r.get()) ? kSign : 0;
    if (mpfr_nan_p(r.get())) {
        *this = FromBits(kExponentMask, kIntegerBit | kIntegerBit >> 1);
    } else if (mpfr_inf_p(r.get())) {
        *this = FromBits(sign | kExponentMask, kIntegerBit);
    } else {
        *this = Store(r);
    }
}

namespace {

// Either wider value of a non-finite one, or the register holding a finite one.
template <class T> bool Special(const Extended80& a, T& out) {
    if (a.IsNan()) {
        out = std::numeric_limits<T>::quiet_NaN();
    } else if (a.IsInf()) {
        out =
            a.SignBit() ? -std::numeric_limits<T>::infinity() : std::numeric_limits<T>::infinity();
    } else {
        return false;
    }
    return true;
}

} // namespace

Extended80::operator long double() const {
    long double out = 0;
    if (Special(*this, out)) {
        return out;
    }
    UseExtendedRange();
    Register r;
    LoadBits(r, *this);
    return mpfr_get_ld(r.get(), MPFR_RNDN);
}

Extended80::operator double() const {
    double out = 0;
    if (Special(*this, out)) {
        return out;
    }
    UseExtendedRange();
    Register r;
    LoadBits(r, *this);
    return mpfr_get_d(r.get(), MPFR_RNDN);
}
#endif

} // namespace tavik
