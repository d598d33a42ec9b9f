// The planner's real number: the target's long double, whatever its format.
//
// Unlike the calculator engine, whose results are defined by the roundings of
// the x87 80-bit format, the planner promises true figures to 15 digits, so
// it only needs a long double of at least double's precision: x87 extended on
// x86, IEEE quad on arm64, double-double on ppc64el. Its formulas keep their
// digits and their ranges in each of them.
#pragma once

#include <cfloat>
#include <cmath>
#include <limits>

// Where long double is double, a pair of doubles keeps the digits instead.
#if LDBL_MANT_DIG < 64 && !defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
#define TAVIK_PLANNER_DOUBLE_DOUBLE 1
#endif
#if defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
#include "tavik/planner/double_double.h"
#if FLT_EVAL_METHOD != 0
#error "the pair of doubles needs double operations rounded to double"
#endif
#endif

// A constant to the real's full width: the long double literal, or the
// pair's reading of its digits where long double is double.
#if defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
#define TAVIK_REAL(literal) (::tavik::planner::DoubleDouble::Decimal(#literal))
#else
#define TAVIK_REAL(literal) literal##L
#endif

namespace tavik::planner {

#if defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
using Real = DoubleDouble;
#else
using Real = long double;

inline long double lgamma_r(long double x, int* sign) {
    return ::lgammal_r(x, sign);
}
#endif

// The models call these unqualified, so that the pair's own are found beside
// the standard library's.
using std::ceil;
using std::copysign;
using std::cos;
using std::exp;
using std::expm1;
using std::fabs;
using std::floor;
using std::fmax;
using std::fmin;
using std::isfinite;
using std::isinf;
using std::isnan;
using std::log;
using std::log10;
using std::log1p;
using std::nextafter;
using std::pow;
using std::round;
using std::signbit;
using std::sqrt;
using std::trunc;

static_assert(std::numeric_limits<Real>::digits >= 64,
              "the planner's 15 digits need more than double's precision in between");

namespace detail {

// The relative spacing of the numbers at 1, which the stopping rules of sums
// and iterations go by. It is the epsilon of x87 extended and of IEEE quad;
// ppc64el's double-double reports the smallest double as its epsilon, since 1
// plus that is representable, but its sums round at its 106 bits.
inline constexpr Real kPrecision =
    std::numeric_limits<Real>::digits == 106 ? 0x1p-105L : std::numeric_limits<Real>::epsilon();

// The smallest magnitude that keeps 15 digits. Double-double's smallest
// normal value is where its low half runs out of exponent; from there down to
// the smallest normal double it still has double's 53 bits.
inline constexpr Real kSmallestNormal = std::numeric_limits<Real>::digits == 106
                                            ? std::numeric_limits<double>::min()
                                            : std::numeric_limits<Real>::min();

// A positive value far below anything the models meet, with room left to
// divide by it: modified Lentz's stand-in for a zero denominator and the
// lowest bracket above 0. Double-double and the pair have only double's
// exponent range.
#if LDBL_MAX_10_EXP > 4000 && !defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
inline constexpr Real kTiny = 1e-4000L;
#else
inline constexpr Real kTiny = 1e-150L;
#endif

} // namespace detail

} // namespace tavik::planner
