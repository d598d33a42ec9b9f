#include "tavik/planner/retry.h"

#include "blocking.h"
#include "domain.h"
#include "kernels.h"
#include "roots.h"

#include <cmath>
#include <limits>

namespace tavik::planner {

namespace {

void RequireRetry(double retry) {
    detail::RequireFraction(retry, Input::Retry);
}

// The offered traffic with retries: the fixed point t = A + R t B(N, t).
Real RetryFixedPoint(Real x, Real a, Real r) {
    // h(t) = t (1 - R B(N, t)) - A is the carried traffic plus (1 - R)
    // times the lost traffic, less A: it rises in t, with one root in
    // [A, A / (1 - R)]. Newton in u = ln t, with
    // dh/du = t (1 - R B (1 + N - t + t B)).
    // Newton starts at ln A, whose figures the bracket has just taken: the
    // last point's are kept rather than computed twice.
    Real lastU = std::numeric_limits<Real>::quiet_NaN();
    std::pair<Real, Real> last;
    auto step = [&](Real u) {
        if (!(u == lastU)) {
            const Real t = exp(u);
            const Real b = detail::Blocking(x, t);
            const Real h = t * (1 - r * b) - a;
            last = {h, t * (1 - r * b * (1 + x - t + t * b))};
            lastU = u;
        }
        return last;
    };
    const Real lo = log(a);
    Real hi = log(a / (1 - r));
    const bool capped = hi > log(static_cast<Real>(kMaxSize));
    if (capped) {
        hi = log(static_cast<Real>(kMaxSize));
    }
    const Real hHi = step(hi).first;
    // h rises, so h(kMaxSize) < 0 puts the fixed point beyond the range.
    if (capped && hHi < 0) {
        throw DomainError(Input::OfferedWithRetries, Rule::AtMost, kMaxSize);
    }
    const Real hLo = step(lo).first; // the last point, where Newton starts
    // h(A) = -A R B <= 0 and h(A / (1 - R)) = A R (1 - B) / (1 - R) >= 0,
    // but e^(ln A) and e^(ln(A / (1 - R))) are a hair off those points:
    // where R B is below rounding of 0, or B of 1, h there may come out
    // with the wrong sign, and the fixed point is that end to rounding.
    if (hLo > 0) {
        return a; // A / (1 - R B) with R B below rounding
    }
    if (hHi < 0) {
        return exp(hi);
    }
    return exp(detail::SafeNewton(step, lo, lo, hLo, hi, hHi, 1e-19L));
}

} // namespace

RetryFigures ExtendedErlangB(double channels, double traffic, double retry) {
    detail::RequireSize(channels, Input::Channels, false);
    detail::RequireSize(traffic, Input::Traffic, true);
    RequireRetry(retry);
    const Real x = channels, a = traffic, r = retry;
    Real total = r > 0 ? RetryFixedPoint(x, a, r) : a;
    RetryFigures figures;
    figures.blocking = detail::Blocking(x, total);
    if (r > 0) {
        // The fixed point is good to an ulp of t, but d ln B / d ln t = N - t
        // + t B magnifies that ulp where N - t is large. One more Newton step
        // in t gives the part of t below its last bit; B follows it through
        // its log slope. h = (t - A) - t R B: t - A is exact where B is small.
        const Real b = figures.blocking;
        const Real residual = (total - a) - total * r * b;
        const Real shift = -residual / (1 - r * b * (1 + x - total + total * b));
        figures.blocking = detail::FlushTiny(b * exp(shift * (x / total - 1 + b)));
        total += shift;
    }
    figures.offeredTraffic = static_cast<double>(total);
    figures.lostTraffic = detail::FlushTiny((1 - r) * total * figures.blocking);
    return figures;
}

ChannelSolution ExtendedErlangBChannels(double traffic, double target, double retry) {
    detail::RequireSize(traffic, Input::Traffic, true);
    detail::RequireOpenUnit(target, Input::Loss);
    RequireRetry(retry);
    // With A' = A / (1 - R G): if B(N, A') <= G then h(A') >= 0, so the fixed
    // point is at most A' and its blocking at most G; otherwise the fixed
    // point lies above A' and blocks more than G.
    const Real total = static_cast<Real>(traffic) / (1 - static_cast<Real>(retry) * target);
    if (total > kMaxSize) {
        throw DomainError(Input::OfferedWithRetries, Rule::AtMost, kMaxSize);
    }
    ChannelSolution solution = detail::ChannelsForBlocking(total, target);
    solution.blocking =
        ExtendedErlangB(static_cast<double>(solution.channels), traffic, retry).blocking;
    return solution;
}

double ExtendedErlangBTraffic(double channels, double target, double retry) {
    detail::RequireSize(channels, Input::Channels, false);
    detail::RequireOpenUnit(target, Input::Loss);
    RequireRetry(retry);
    if (channels == 0) {
        throw DomainError(Input::Channels, Rule::NoChannel, 0, channels);
    }
    const Real total = detail::TrafficForBlocking(channels, target);
    const double traffic = detail::TrafficAnswer(total * (1 - static_cast<Real>(retry) * target));
    // As ExtendedErlangBChannels dimensions it: Erlang B at A / (1 - R target).
    return detail::LargestMeeting(traffic, [&](double a) {
        const Real offered = static_cast<Real>(a) / (1 - static_cast<Real>(retry) * target);
        return offered <= kMaxSize && detail::Blocking(channels, offered) <= target;
    });
}

} // namespace tavik::planner
