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

} // namespace

RetryFigures ExtendedErlangB(double channels, double traffic, double retry) {
    detail::RequireSize(channels, Input::Channels, false);
    detail::RequireSize(traffic, Input::Traffic, true);
    RequireRetry(retry);
    const Extended x = channels, a = traffic, r = retry;
    Extended total = a;
    if (r > 0) {
        // h(t) = t (1 - R B(N, t)) - A is the carried traffic plus (1 - R)
        // times the lost traffic, less A: it rises in t, with one root in
        // [A, A / (1 - R)]. Newton in u = ln t, with
        // dh/du = t (1 - R B (1 + N - t + t B)).
        auto step = [&](Extended u) {
            const Extended t = std::exp(u);
            const Extended b = detail::Blocking(x, t);
            const Extended h = t * (1 - r * b) - a;
            return std::pair<Extended, Extended>{h, t * (1 - r * b * (1 + x - t + t * b))};
        };
        const Extended lo = std::log(a);
        Extended hi = std::log(a / (1 - r));
        if (hi > std::log(static_cast<Extended>(kMaxSize))) {
            // h rises, so h(kMaxSize) < 0 puts the fixed point beyond the range.
            hi = std::log(static_cast<Extended>(kMaxSize));
            if (step(hi).first < 0) {
                throw DomainError(Input::OfferedWithRetries, Rule::AtMost, kMaxSize);
            }
        }
        total = std::exp(detail::SafeNewton(step, lo, lo, hi, 1e-19L));
    }
    RetryFigures figures;
    figures.blocking = detail::Blocking(x, total);
    if (r > 0) {
        // The fixed point is good to an ulp of t, but d ln B / d ln t = N - t
        // + t B magnifies that ulp where N - t is large. One more Newton step
        // in t gives the part of t below its last bit; B follows it through
        // its log slope. h = (t - A) - t R B: t - A is exact where B is small.
        const Extended b = figures.blocking;
        const Extended residual = (total - a) - total * r * b;
        const Extended shift = -residual / (1 - r * b * (1 + x - total + total * b));
        figures.blocking = detail::FlushTiny(b * std::exp(shift * (x / total - 1 + b)));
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
    const Extended total =
        static_cast<Extended>(traffic) / (1 - static_cast<Extended>(retry) * target);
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
    const Extended total = detail::TrafficForBlocking(channels, target);
    const double traffic =
        detail::TrafficAnswer(total * (1 - static_cast<Extended>(retry) * target));
    // As ExtendedErlangBChannels dimensions it: Erlang B at A / (1 - R target).
    return detail::LargestMeeting(traffic, [&](double a) {
        const Extended offered =
            static_cast<Extended>(a) / (1 - static_cast<Extended>(retry) * target);
        return offered <= kMaxSize && detail::Blocking(channels, offered) <= target;
    });
}

} // namespace tavik::planner
