// Bracketed root finders with iteration bounds passed in. Each keeps a
// bracket in which the function changes sign, so a poor step can never leave
// the domain, and each gives up with NoConvergence, naming itself and the
// bracket it had, rather than loop. A bracket whose ends do not change sign
// is refused at entry with NoSignChange.
#pragma once

#include "tavik/planner/errors.h"
#include "tavik/planner/real.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>
#include <string>
#include <utility>

namespace tavik::planner::detail {

inline constexpr int kRootIterations = 300;

// A root finder ran its iterations out with the root in [a, b]. The bounds
// are set far above what a root within the domain needs, so a caller takes
// this for a defect, or for a figure it goes without (the fractional agents).
class NoConvergence : public IterationLimit {
public:
    NoConvergence(const char* finder, int steps, Real lo, Real hi)
        : IterationLimit(Message(finder, steps, lo, hi)), function(finder), iterations(steps),
          a(lo), b(hi) {}

    const char* function; // "Brent", "SafeNewton" or "RisingRoot"
    int iterations;
    Real a, b;

private:
    static std::string Message(const char* finder, int steps, Real a, Real b) {
        std::ostringstream out;
        out.imbue(std::locale::classic()); // whatever locale the program runs in
        out.precision(std::numeric_limits<Real>::max_digits10);
        out << finder << ": no root within " << steps << " steps in [" << a << ", " << b << "]";
        return out.str();
    }
};

// A root finder was given a bracket [a, b] whose values fa and fb have the
// same strict sign, or a NaN among them. Every caller derives its bracket from
// bounds that must hold, so this is a defect, as a search that does not
// converge is.
class NoSignChange : public IterationLimit {
public:
    NoSignChange(const char* finder, Real lo, Real flo, Real hi, Real fhi)
        : IterationLimit(Message(finder, lo, flo, hi, fhi)), function(finder), a(lo), fa(flo),
          b(hi), fb(fhi) {}

    const char* function; // "Brent" or "SafeNewton"
    Real a, fa, b, fb;

private:
    static std::string Message(const char* finder, Real a, Real fa, Real b, Real fb) {
        std::ostringstream out;
        out.imbue(std::locale::classic()); // whatever locale the program runs in
        out.precision(std::numeric_limits<Real>::max_digits10);
        out << finder << ": the bracket [" << a << ", " << b << "] does not change sign: f(" << a
            << ") = " << fa << ", f(" << b << ") = " << fb;
        return out.str();
    }
};

// Throws NoSignChange unless f changes sign over [a, b]: a zero at either end
// counts as a change.
inline void RequireSignChange(const char* finder, Real a, Real fa, Real b, Real fb) {
    if (isnan(a) || isnan(b) || isnan(fa) || isnan(fb) || (fa > 0 && fb > 0) ||
        (fa < 0 && fb < 0)) {
        throw NoSignChange(finder, a, fa, b, fb);
    }
}

// Brent's method (inverse quadratic interpolation, secant and bisection) for
// a root of f in [a, b], where fa = f(a) and fb = f(b) differ in sign.
// Stops when the bracket is within relativeTolerance of the root, or within
// absoluteTolerance where the root is near 0; at most iterations steps.
template <class F>
Real Brent(F&& f, Real a, Real fa, Real b, Real fb, Real relativeTolerance,
           Real absoluteTolerance = 1e-300L, int iterations = kRootIterations) {
    RequireSignChange("Brent", a, fa, b, fb);
    constexpr Real kEpsilon = kPrecision;
    Real c = b, fc = fb, d = b - a, e = d;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        if ((fb > 0 && fc > 0) || (fb < 0 && fc < 0)) {
            c = a;
            fc = fa;
            d = e = b - a;
        }
        if (fabs(fc) < fabs(fb)) {
            a = b;
            b = c;
            c = a;
            fa = fb;
            fb = fc;
            fc = fa;
        }
        const Real tolerance =
            2 * kEpsilon * fabs(b) + 0.5L * (relativeTolerance * fabs(b) + absoluteTolerance);
        const Real half = 0.5L * (c - b);
        if (fabs(half) <= tolerance || fb == 0) {
            return b;
        }
        if (fabs(e) >= tolerance && fabs(fa) > fabs(fb)) {
            const Real s = fb / fa;
            Real p, q;
            if (a == c) {
                p = 2 * half * s;
                q = 1 - s;
            } else {
                const Real qa = fa / fc, r = fb / fc;
                p = s * (2 * half * qa * (qa - r) - (b - a) * (r - 1));
                q = (qa - 1) * (r - 1) * (s - 1);
            }
            if (p > 0) {
                q = -q;
            }
            p = fabs(p);
            if (2 * p < fmin(3 * half * q - fabs(tolerance * q), fabs(e * q))) {
                e = d;
                d = p / q;
            } else {
                d = half;
                e = d;
            }
        } else {
            d = half;
            e = d;
        }
        a = b;
        fa = fb;
        b += fabs(d) > tolerance ? d : copysign(tolerance, half);
        fb = f(b);
    }
    // The last step's value has not yet chosen its side: the root is
    // between b and whichever of a and c f changes sign against.
    const bool withA = (fb > 0 && fc > 0) || (fb < 0 && fc < 0);
    const Real other = withA ? a : c;
    throw NoConvergence("Brent", iterations, fmin(b, other), fmax(b, other));
}

// Newton's method safeguarded by bisection for an increasing g on (lo, hi),
// starting at u: step(u) returns {g(u), g'(u)}, and glo and ghi are g at the
// ends (its limit at an infinite end). lo may be -infinity as long as every
// point with g < 0 found on the way is finite. An end where g is 0 is the
// root; otherwise stops when the step falls below absoluteTolerance, after
// at most iterations steps.
template <class Step>
Real SafeNewton(Step&& step, Real u, Real lo, Real glo, Real hi, Real ghi, Real absoluteTolerance,
                int iterations = kRootIterations) {
    RequireSignChange("SafeNewton", lo, glo, hi, ghi);
    if (glo == 0 || ghi == 0) {
        return glo == 0 ? lo : hi;
    }
    Real lastStep = std::numeric_limits<Real>::infinity();
    int slowSteps = 0;
    for (int iteration = 0; iteration < iterations; ++iteration) {
        const auto [g, slope] = step(u);
        if (g == 0) {
            return u;
        }
        (g > 0 ? hi : lo) = u;
        Real next = u - g / slope;
        // A few units in the last place of u: closer than that rounding
        // noise decides, and the steps would never stop.
        const Real tolerance = absoluteTolerance + 4 * kPrecision * fabs(u);
        const Real size = fabs(next - u);
        if (size <= tolerance) {
            return next; // converged: a step below one unit may even leave u as it is
        }
        // Where rounding noise keeps Newton from settling, its steps stop
        // shrinking: after three such steps, bisect.
        slowSteps = size > lastStep / 2 ? slowSteps + 1 : 0;
        lastStep = size;
        const bool stalled = slowSteps >= 3 && isfinite(lo);
        if (stalled) {
            slowSteps = 0;
        }
        if (stalled || !(next > lo && next < hi) || !isfinite(next)) {
            next = isfinite(lo) ? lo + (hi - lo) / 2 : u - 1;
        }
        if (fabs(next - u) <= tolerance || hi - lo <= tolerance) {
            return next;
        }
        u = next;
    }
    throw NoConvergence("SafeNewton", iterations, lo, hi);
}

// A root of the rising f in [lo, hi], f(lo) < 0 <= f(hi), to within
// tolerance, in doubles, for an f that costs a series an evaluation:
// inverse quadratic interpolation through the last three points, or the
// secant through the last two, kept inside the bracket by false position and
// halving. Once a step is far below the tolerance, its point is closer to
// the root still. Where f has no digits left at an end of the bracket, or
// f(hi) has rounded a hair below 0, the false-position point ends it.
template <class F>
double RisingRoot(const F& f, double lo, double flo, double hi, double fhi, double tolerance,
                  int iterations) {
    double x0 = NAN, f0 = NAN, x1 = lo, f1 = flo, x2 = hi, f2 = fhi; // x2 the newest
    const auto inside = [&](double x) { return x > lo && x < hi; };
    const auto polished = [&] {
        const double r = lo - flo * (hi - lo) / (fhi - flo);
        return r >= lo && r <= hi ? r : hi;
    };
    for (int i = 0; i < iterations; ++i) {
        if (hi - lo <= tolerance || std::fmin(-flo, fhi) <= 1e-15) {
            return polished();
        }
        double x;
        if (f0 != f1 && f0 != f2 && f1 != f2 && !std::isnan(f0)) {
            x = x0 * f1 * f2 / ((f0 - f1) * (f0 - f2)) + x1 * f0 * f2 / ((f1 - f0) * (f1 - f2)) +
                x2 * f0 * f1 / ((f2 - f0) * (f2 - f1));
        } else {
            x = x2 - f2 * (x2 - x1) / (f2 - f1);
        }
        if (!inside(x)) {
            x = lo - flo * (hi - lo) / (fhi - flo);
        }
        if (!inside(x)) {
            x = 0.5 * (lo + hi);
        }
        if (std::fabs(x - x2) < 1e-3 * tolerance) {
            return x;
        }
        const double fx = f(x);
        if (fx == 0) {
            return x;
        }
        (fx < 0 ? lo : hi) = x;
        (fx < 0 ? flo : fhi) = fx;
        x0 = x1;
        f0 = f1;
        x1 = x2;
        f1 = f2;
        x2 = x;
        f2 = fx;
    }
    throw NoConvergence("RisingRoot", iterations, lo, hi);
}

} // namespace tavik::planner::detail
