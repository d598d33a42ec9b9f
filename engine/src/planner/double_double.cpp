// The functions of the planner's pair of doubles, by MPFR at 128 bits: the
// pair goes in exactly enough (its 106 bits and a margin), the function is
// rounded once there, and the result back to the nearest pair.
#include "tavik/planner/double_double.h"

#include <mpfr.h>

#include <vector>

namespace tavik::planner {
namespace {

constexpr mpfr_prec_t kPrecision = 128;

class Value {
public:
    Value() { mpfr_init2(v_, kPrecision); }
    explicit Value(DoubleDouble x) : Value() {
        mpfr_set_d(v_, x.hi(), MPFR_RNDN);
        if (x.lo() != 0) { // adding +0 would turn -0 into +0
            mpfr_add_d(v_, v_, x.lo(), MPFR_RNDN);
        }
    }
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value() { mpfr_clear(v_); }

    mpfr_ptr get() { return v_; }

    DoubleDouble Pair() {
        const double hi = mpfr_get_d(v_, MPFR_RNDN);
        if (!std::isfinite(hi)) {
            return hi;
        }
        mpfr_sub_d(v_, v_, hi, MPFR_RNDN);
        // Renormalised: a remainder of exactly half an ulp may have rounded hi
        // the other way.
        const double lo = mpfr_get_d(v_, MPFR_RNDN);
        return lo == 0 ? DoubleDouble::FromParts(hi, 0) : DoubleDouble::FromParts(hi, 0) + lo;
    }

private:
    mpfr_t v_;
};

using Function = int (*)(mpfr_ptr, mpfr_srcptr, mpfr_rnd_t);

DoubleDouble Apply(Function f, DoubleDouble x) {
    Value in(x);
    Value out;
    f(out.get(), in.get(), MPFR_RNDN);
    return out.Pair();
}

} // namespace

DoubleDouble sqrt(DoubleDouble x) {
    return Apply(mpfr_sqrt, x);
}
DoubleDouble log(DoubleDouble x) {
    return Apply(mpfr_log, x);
}
DoubleDouble log10(DoubleDouble x) {
    return Apply(mpfr_log10, x);
}
DoubleDouble log1p(DoubleDouble x) {
    return Apply(mpfr_log1p, x);
}
DoubleDouble exp(DoubleDouble x) {
    return Apply(mpfr_exp, x);
}
DoubleDouble expm1(DoubleDouble x) {
    return Apply(mpfr_expm1, x);
}
DoubleDouble cos(DoubleDouble x) {
    return Apply(mpfr_cos, x);
}

DoubleDouble pow(DoubleDouble x, DoubleDouble y) {
    Value a(x);
    Value b(y);
    Value out;
    mpfr_pow(out.get(), a.get(), b.get(), MPFR_RNDN);
    return out.Pair();
}

DoubleDouble lgamma_r(DoubleDouble x, int* sign) {
    Value in(x);
    Value out;
    mpfr_lgamma(out.get(), sign, in.get(), MPFR_RNDN);
    return out.Pair();
}

std::string ScientificText(DoubleDouble x, int digits) {
    if (!isfinite(x)) {
        return isnan(x) ? "nan" : signbit(x) ? "-inf" : "inf";
    }
    if (x == 0) {
        return signbit(x) ? "-0" : "0";
    }
    Value v(x);
    std::vector<char> buf(static_cast<std::size_t>(digits) + 3);
    mpfr_exp_t exponent = 0;
    mpfr_get_str(buf.data(), &exponent, 10, static_cast<std::size_t>(digits), v.get(), MPFR_RNDN);
    std::string text(buf.data());
    const bool negative = text[0] == '-';
    std::string mantissa = text.substr(negative ? 1 : 0);
    while (mantissa.size() > 1 && mantissa.back() == '0') {
        mantissa.pop_back();
    }
    std::string out = negative ? "-" : "";
    out += mantissa[0];
    if (mantissa.size() > 1) {
        out += '.';
        out += mantissa.substr(1);
    }
    return out + "e" + std::to_string(exponent - 1);
}

} // namespace tavik::planner
