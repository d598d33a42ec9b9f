#include "tavik/planner/overflow.h"

#include "blocking.h"
#include "domain.h"
#include "equivalent.h"
#include "kernels.h"
#include "load.h"
#include "tavik/planner/inputs.h"

#include <cmath>
#include <functional>

namespace tavik::planner {

namespace {

OverflowMoments MomentsOf(Real x, Real a) {
    if (a == 0) {
        return {};
    }
    const detail::GroupLoad load = detail::Load(x, a);
    const Real z = detail::Peakedness(load, x);
    return {load.overflow, detail::FlushTiny(load.overflow * z), z};
}

// A method's loss as a function of the overflow channels, with the real n
// where it meets a target.
struct LossForm {
    std::function<Real(Real)> loss;
    std::function<Real(Real)> root; // the real n with loss(n) = target
};

// Loss A* B(N* + n, A*) / M of a group standing for the traffic. Wilkinson's
// group overflows the mean itself, so with no channel it loses all of it,
// whatever the last bit of its solve (Rapp's may lose less).
LossForm GroupForm(detail::Group g, Real mean, bool overflowsTheMean) {
    return {[=](Real n) {
                if (n == 0 && overflowsTheMean) {
                    return Real{1};
                }
                return fmin(1, g.traffic * detail::Blocking(g.channels + n, g.traffic) / mean);
            },
            [=](Real target) {
                const Real x =
                    detail::ChannelsForBlocking(g.traffic, target * mean / g.traffic).fractional;
                return fmax(0, x - g.channels);
            }};
}

LossForm HaywardForm(double mean, double variance) {
    const Real z = static_cast<Real>(variance) / mean;
    const Real a = mean / z;
    if (a > kMaxSize) {
        throw DomainError(Input::OverflowVariance, Rule::EquivalentSize, kMaxSize, variance);
    }
    return {[=](Real n) { return detail::Blocking(n / z, a); },
            [=](Real target) { return z * detail::ChannelsForBlocking(a, target).fractional; }};
}

LossForm FormOf(double mean, double variance, OverflowMethod method) {
    switch (method) {
    case OverflowMethod::EquivalentRandom:
        detail::RequirePeaked(mean, variance);
        return GroupForm(detail::EquivalentGroupOf(mean, variance), mean, true);
    case OverflowMethod::Rapp:
        detail::RequirePeaked(mean, variance);
        return GroupForm(detail::RappGroupOf(mean, variance), mean, false);
    case OverflowMethod::Hayward:
        CheckInput(Input::OverflowMean, mean);
        CheckInput(Input::OverflowVariance, variance);
        return HaywardForm(mean, variance);
    case OverflowMethod::Exact:
        break;
    }
    throw DomainError(Input::OverflowMethod, Rule::NeedsParcels);
}

} // namespace

OverflowMoments Overflow(double channels, double traffic) {
    detail::RequireSize(channels, Input::Channels, false);
    detail::RequireSize(traffic, Input::Traffic, false);
    return MomentsOf(channels, traffic);
}

OverflowMoments Overflow(std::span<const OverflowParcel> parcels) {
    OverflowMoments sum;
    for (const OverflowParcel& p : parcels) {
        const OverflowMoments one = Overflow(p.channels, p.traffic);
        sum.mean += one.mean;
        sum.variance += one.variance;
    }
    sum.peakedness = sum.mean > 0 ? sum.variance / sum.mean : 1;
    return sum;
}

OverflowFigures OverflowLoss(double mean, double variance, double channels, OverflowMethod method) {
    detail::RequireSize(channels, Input::Channels, false);
    const LossForm form = FormOf(mean, variance, method);
    if (method == OverflowMethod::Hayward && channels * mean / variance > kMaxSize) {
        throw DomainError(Input::Channels, Rule::AtMost, kMaxSize * variance / mean, channels);
    }
    const Real loss = form.loss(channels);
    return {loss, detail::FlushTiny(loss * mean)};
}

ChannelSolution OverflowChannels(double mean, double variance, double target,
                                 OverflowMethod method) {
    detail::RequireOpenUnit(target, Input::Loss);
    const LossForm form = FormOf(mean, variance, method);
    ChannelSolution solution;
    Real loss = form.loss(0);
    if (loss <= target) {
        solution.blocking = loss; // Rapp's group may lose less than its mean suggests
        return solution;
    }
    const Real root = form.root(target);
    solution.fractional = static_cast<double>(root);
    // The root is exact to ~1e-18; only a root next to a whole count needs
    // its neighbours checked against the target.
    if (!(root <= kMaxSize)) { // before a count past the range is cast to one
        throw UnreachableTarget(Shortfall::Channels, kMaxSize);
    }
    auto n = static_cast<int64_t>(ceil(root));
    loss = form.loss(n);
    for (int step = 0; loss > target; ++step) {
        if (step > 64 || n >= kMaxSize) {
            throw UnreachableTarget(Shortfall::Channels, kMaxSize);
        }
        loss = form.loss(++n);
    }
    for (int step = 0; n > 0 && step < 64; ++step) {
        const Real below = form.loss(n - 1);
        if (below > target) {
            break;
        }
        --n;
        loss = below;
    }
    solution.channels = n;
    solution.blocking = loss;
    return solution;
}

} // namespace tavik::planner
