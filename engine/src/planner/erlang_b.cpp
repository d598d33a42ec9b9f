#include "blocking.h"
#include "domain.h"
#include "kernels.h"
#include "roots.h"

#include <cmath>
#include <limits>
#include <string>

namespace tavik::planner {

namespace detail {

namespace {

constexpr Real kEpsilon = kPrecision;

// B = D / a with D the whole of Legendre's fraction from b0 = a - x.
Real BlockingByFraction(Real x, Real a) {
    const Real b0 = a - x;
    return LegendreFraction(x, a, b0 == 0 ? kTiny : b0, 1, "the Erlang B continued fraction") / a;
}

// B = p / (1 - a p S) with p = a^x e^-a / Gamma(x + 1) and the falling
// series S = sum_k a^k / ((x + 1)(x + 2)...(x + 1 + k)), for a < x + 1. Then
// a p S is the lower regularised gamma P(x + 1, a) < 1/2 + o(1), so the
// denominator never cancels.
Real BlockingBySeries(Real x, Real a) {
    Real term = 1 / (x + 1);
    Real sum = term;
    const int64_t bound = TermBound(x);
    for (int64_t k = 1;; ++k) {
        // Four terms per division: the quotient is the costly operation.
        const Real d1 = x + 1 + k, d2 = d1 + 1, d3 = d1 + 2, d4 = d1 + 3;
        const Real d12 = d1 * d2, d34 = d3 * d4;
        const Real scale = term / (d12 * d34);
        const Real a2 = a * a;
        const Real t1 = scale * a * d2 * d34;
        const Real t2 = scale * a2 * d34;
        const Real t3 = scale * a2 * a * d4;
        const Real t4 = scale * a2 * a2;
        sum += ((t1 + t2) + t3) + t4;
        term = t4;
        // The remaining terms fall at least by the ratio r = a / (x + k + 4).
        const Real r = a / (d4 + 1);
        if (term * r <= kEpsilon * sum * (1 - r)) {
            break;
        }
        k += 3;
        if (k > bound) {
            throw IterationLimit("the Erlang B series did not converge");
        }
    }
    const Real logP = LogPoisson(x, a);
    const Real lower = exp(logP + log(a * sum));
    return ExpOrZero(logP - log1p(-lower));
}

} // namespace

Real LegendreFraction(Real x, Real a, Real f, int64_t first, const char* what) {
    Real c = f, d = 0;
    const int64_t bound = TermBound(x);
    for (int64_t k = first; k <= bound; ++k) {
        const Real ck = k * (x + 1 - k);
        const Real bk = a + 2 * k - x;
        d = bk + ck * d;
        if (d == 0) {
            d = kTiny;
        }
        c = bk + ck / c;
        if (c == 0) {
            c = kTiny;
        }
        d = 1 / d;
        const Real delta = c * d;
        f *= delta;
        if (fabs(delta - 1) <= 4 * kEpsilon) {
            return f;
        }
    }
    throw IterationLimit(std::string(what) + " did not converge");
}

Real Blocking(Real x, Real a) {
    if (x == 0) {
        return 1;
    }
    // The fraction converges slowly for small a, where the series is quick;
    // near the diagonal of large x the fraction needs far fewer terms.
    const bool byFraction = a >= x + 1 || (a >= x && x >= 50);
    // For x near 0 the true value is a hair below 1 and may round above it.
    return fmin(1, byFraction ? BlockingByFraction(x, a) : BlockingBySeries(x, a));
}

ChannelSolution ChannelsForBlocking(Real a, Real target) {
    const Real logTarget = log(target);
    auto f = [&](Real x) { return log(Blocking(x, a)) - logTarget; };
    // Carried traffic never exceeds the channels, so B(x, a) >= 1 - x / a and
    // the root lies above a (1 - target). Above a the Poisson tail bounds B by
    // exp(-(x - a)^2 / 2x) / (1/2), which gives the first upper guess.
    Real lo = a * (1 - target);
    Real flo = lo > 0 ? f(lo) : -1;
    if (!(flo >= 0)) { // 1 - target or the blocking at the bound rounded
        lo = fmin(lo, 1) * 1e-30L + kTiny;
        flo = f(lo);
    }
    const Real spread = sqrt(2 * (log(2 / target)));
    Real hi = a + spread * sqrt(a + spread * spread) + spread * spread + 1;
    Real fhi = f(hi);
    for (int expansions = 0; fhi > 0; ++expansions) {
        if (expansions > 200 || hi > kMaxSize) {
            throw UnreachableTarget(Shortfall::Channels, kMaxSize);
        }
        lo = hi;
        flo = fhi;
        hi = a + 2 * (hi - a) + 1;
        fhi = f(hi);
    }
    // In t = ln x: a target near 1 puts the root many decades below the
    // upper guess, which halving x would take hundreds of steps to reach.
    auto ft = [&](Real t) { return f(exp(t)); };
    const Real root = exp(Brent(ft, log(lo), flo, log(hi), fhi, 0, 1e-19L));

    ChannelSolution solution;
    solution.fractional = static_cast<double>(root);
    auto whole = static_cast<int64_t>(ceil(root));
    if (whole < 1) {
        whole = 1;
    }
    Real blocking = Blocking(whole, a);
    // The root is exact to ~1e-18; only a root next to a whole count needs
    // its neighbours checked against the target.
    while (blocking > target) {
        ++whole;
        blocking = Blocking(whole, a);
    }
    while (whole > 1 && whole - root > 1 - 1e-9L) {
        const Real below = Blocking(whole - 1, a);
        if (below > target) {
            break;
        }
        --whole;
        blocking = below;
    }
    if (whole > kMaxSize) {
        throw UnreachableTarget(Shortfall::Channels, kMaxSize);
    }
    solution.channels = whole;
    solution.blocking = blocking;
    return solution;
}

Real TrafficForBlocking(Real x, Real target) {
    const Real logTarget = log(target);
    // In u = ln a: g(u) = ln B - ln target rises with slope x - a + a B >= 0.
    auto step = [&](Real u) {
        const Real a = exp(u);
        const Real blocking = Blocking(x, a);
        const Real g =
            blocking > 0 ? log(blocking) - logTarget : -std::numeric_limits<Real>::infinity();
        return std::pair<Real, Real>{g, x - a + a * blocking};
    };
    // B(x, a) >= 1 - x / a puts the root at or below x / (1 - target). Below
    // the smallest normal double no answer could be given: for x near 0, B
    // stays near 1 down to traffics like e^-(10^300).
    const Real hi = log(x / (1 - target));
    const Real lo = log(static_cast<Real>(std::numeric_limits<double>::min()));
    if (Blocking(x, exp(lo)) > target) {
        throw UnreachableTarget(Shortfall::TrafficTooSmall, 1e-308);
    }
    // The bound makes g(hi) >= 0. Below 0 it is rounding: a target within
    // about 1e-12 of 1, which g cannot tell from the root's, and hi is the
    // root as nearly as g can say.
    const Real gHi = step(hi).first;
    if (gHi < 0) {
        return exp(hi);
    }
    const Real start = fmax(fmin(log(x), hi), lo);
    return exp(SafeNewton(step, start, lo, step(lo).first, hi, gHi, 1e-19L));
}

double TrafficAnswer(Real traffic) {
    if (traffic > kMaxSize) {
        throw UnreachableTarget(Shortfall::TrafficTooLarge, kMaxSize);
    }
    if (traffic < std::numeric_limits<double>::min()) {
        throw UnreachableTarget(Shortfall::TrafficTooSmall, 1e-308);
    }
    return static_cast<double>(traffic);
}

} // namespace detail

Real ErlangB(double channels, double traffic) {
    detail::RequireSize(channels, Input::Channels, false);
    detail::RequireSize(traffic, Input::Traffic, true);
    return detail::Blocking(channels, traffic);
}

ChannelSolution ErlangBChannels(double traffic, double target) {
    detail::RequireSize(traffic, Input::Traffic, true);
    detail::RequireOpenUnit(target, Input::Loss);
    return detail::ChannelsForBlocking(traffic, target);
}

double ErlangBTraffic(double channels, double target) {
    detail::RequireSize(channels, Input::Channels, false);
    detail::RequireOpenUnit(target, Input::Loss);
    if (channels == 0) {
        throw DomainError(Input::Channels, Rule::NoChannel, 0, channels);
    }
    const double traffic = detail::TrafficAnswer(detail::TrafficForBlocking(channels, target));
    return detail::LargestMeeting(traffic, [&](double a) {
        return a <= kMaxSize && detail::Blocking(channels, a) <= target;
    });
}

} // namespace tavik::planner
