#include "tavik/planner/engset.h"

#include "blocking.h"
#include "domain.h"
#include "kernels.h"
#include "roots.h"

#include <cmath>
#include <limits>

namespace tavik::planner {

namespace {

constexpr Real kEpsilon = detail::kPrecision;

// E(s, n) for whole s >= 0 and n, each source busy with probability
// alpha = 1 - q. It is pmf(n) / cdf(n) of the binomial (s, alpha):
//  - at or below the mode, cdf / pmf = sum_k pmf(n - k) / pmf(n) has
//    falling terms and needs no pmf at all;
//  - above it, E = pmf / (1 - pmf T) with T = sum_{k>=1} pmf(n + k) / pmf(n),
//    whose terms fall, and pmf T, the upper tail, stays below about 1/2.
Real TimeCongestion(Real s, Real n, Real alpha, Real q) {
    if (n > s) {
        return 0;
    }
    if (n == 0) {
        return 1;
    }
    const auto bound = static_cast<int64_t>(s) + 1;
    const Real firstRatio = n * q / ((s - n + 1) * alpha);
    if (firstRatio <= 1) {
        Real term = 1, sum = 1;
        for (int64_t j = 0; j < bound && term > kEpsilon * sum; ++j) {
            const Real ratio = (n - j) * q / ((s - n + 1 + j) * alpha);
            term *= ratio;
            sum += term;
            if (ratio <= 0) {
                break;
            }
        }
        return detail::FlushTiny(1 / sum);
    }
    Real term = 1, tail = 0;
    for (int64_t j = 1; j < bound; ++j) {
        const Real ratio = (s - n - j + 1) * alpha / ((n + j) * q);
        term *= ratio;
        tail += term;
        if (ratio <= 0 || term * ratio <= kEpsilon * tail * (1 - ratio)) {
            break;
        }
    }
    const Real logPmf = detail::LogBinomial(n, s, s * alpha, s * q);
    const Real upper = exp(logPmf + log(tail > 0 ? tail : 1)) * (tail > 0 ? 1 : 0);
    return detail::ExpOrZero(logPmf - log1p(-upper));
}

Real Chosen(Congestion congestion, Real s, Real n, Real alpha, Real q) {
    return TimeCongestion(congestion == Congestion::Time ? s : s - 1, n, alpha, q);
}

void RequireGroup(double sources, double channels) {
    detail::RequireSize(sources, Input::Sources, true);
    detail::RequireWhole(sources, Input::Sources);
    detail::RequireSize(channels, Input::Channels, false);
    detail::RequireWhole(channels, Input::Channels);
    if (channels > sources) {
        throw DomainError(Input::Sources, Rule::WithinSources, sources, channels);
    }
}

void RequireTraffic(double sources, double traffic) {
    detail::RequireSize(traffic, Input::Traffic, true);
    if (!(traffic < sources)) {
        throw DomainError(Input::Traffic, Rule::BelowSources, sources, traffic);
    }
}

Real SafeLog(Real v) {
    return v > 0 ? log(v) : -1e6L;
}

} // namespace

EngsetFigures Engset(double sources, double channels, double traffic) {
    RequireGroup(sources, channels);
    RequireTraffic(sources, traffic);
    const Real s = sources, a = traffic;
    const Real alpha = a / s, q = (s - a) / s;
    return {TimeCongestion(s, channels, alpha, q), TimeCongestion(s - 1, channels, alpha, q)};
}

EngsetChannels EngsetChannelsFor(double sources, double traffic, double target,
                                 Congestion congestion) {
    RequireGroup(sources, 0);
    RequireTraffic(sources, traffic);
    detail::RequireOpenUnit(target, Input::Loss);
    const Real s = sources, a = traffic;
    const Real alpha = a / s, q = (s - a) / s;
    auto at = [&](int64_t n) { return Chosen(congestion, s, n, alpha, q); };
    const auto all = static_cast<int64_t>(sources);
    Real passingValue = at(all);
    if (passingValue > target) {
        throw UnreachableTarget(Shortfall::AllSources, sources);
    }
    // The congestion falls as channels are added: halve [failing, passing].
    int64_t failing = 0, passing = all;
    while (passing - failing > 1) {
        const int64_t middle = failing + (passing - failing) / 2;
        const Real value = at(middle);
        if (value <= target) {
            passing = middle;
            passingValue = value;
        } else {
            failing = middle;
        }
    }
    return {passing, passingValue};
}

double EngsetTraffic(double sources, double channels, double target, Congestion congestion) {
    RequireGroup(sources, channels);
    detail::RequireOpenUnit(target, Input::Loss);
    if (channels == 0) {
        throw DomainError(Input::Channels, Rule::NoChannel, 0, channels);
    }
    if (congestion == Congestion::Call && channels == sources) {
        throw UnreachableTarget(Shortfall::NeverBlocked, sources);
    }
    const Real s = sources, n = channels, logTarget = log(target);
    // In u = ln beta, alpha = 1 / (1 + e^-u) and q = 1 / (1 + e^u) both keep
    // their digits, and the congestion rises with u over the whole line.
    auto f = [&](Real u) {
        const Real alpha = 1 / (1 + exp(-u)), q = 1 / (1 + exp(u));
        return SafeLog(Chosen(congestion, s, n, alpha, q)) - logTarget;
    };
    // Finite sources block less than Erlang B at the same traffic: start there.
    const Real start = fmin(detail::TrafficForBlocking(n, target), s / 2) / s;
    Real lo = log(start / (1 - start)), flo = f(lo);
    Real hi = lo, fhi = flo;
    for (Real width = 1; (flo > 0) == (fhi > 0); width *= 2) {
        if (width > 1e5L) {
            throw IterationLimit("the Engset traffic search found no bracket");
        }
        if (flo > 0) {
            hi = lo;
            fhi = flo;
            lo -= width;
            flo = f(lo);
        } else {
            lo = hi;
            flo = fhi;
            hi += width;
            fhi = f(hi);
        }
    }
    const Real u = detail::Brent(f, lo, flo, hi, fhi, 1e-18L, 1e-18L);
    // A target a hair below 1 puts the answer within rounding of S: the
    // largest double below S is then the answer.
    const double traffic =
        fmin(detail::TrafficAnswer(s / (1 + exp(-u))), std::nextafter(sources, 0.0));
    // As EngsetChannelsFor compares it.
    return detail::LargestMeeting(traffic, [&](double a) {
        const Real at = a;
        return a < sources && Chosen(congestion, s, static_cast<int64_t>(channels), at / s,
                                     (s - at) / s) <= target;
    });
}

} // namespace tavik::planner
