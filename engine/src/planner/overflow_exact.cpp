/*
 * Computes exact loss figures for parcels whose overflow shares one overflow group, and the fewest
 * overflow channels meeting a loss target. Prepare checks the parcels, takes each one's overflow
 * traffic A_i B(N_i, A_i), and keeps only parcels with positive overflow for the chain.
 * ExactOverflow checks the state bound and solves the chain once. ExactOverflowChannelsFor starts
 * from Hayward's estimate and walks n down or up, passing each solution to the next solve as its
 * guess. Figures turns a solution into lost traffic per parcel and in total, or counts every
 * overflowing call lost when there is no solution.
 */
#include "tavik/planner/overflow_exact.h"

#include "blocking.h"
#include "domain.h"
#include "overflow_chain.h"
#include "tavik/planner/errors.h"

#include <algorithm>
#include <cmath>

namespace tavik::planner {

namespace {

// The parcels as the chain takes them, and what closed forms say of them.
struct Prepared {
    detail::OverflowGroups groups; // the parcels that overflow, in the chain
    std::vector<size_t> place;     // of each of them among the parcels given
    std::vector<Real> overflow;    // A_i B(N_i, A_i) of every parcel given
    Real total = 0;                // M
    double primaryStates = 1;      // prod (N_i + 1) over the chain's parcels
};

Prepared Prepare(std::span<const OverflowParcel> parcels) {
    // Between 1 and kMaxOverflowParcels parcels; an empty span throws here.
    if (parcels.empty() || parcels.size() > static_cast<size_t>(kMaxOverflowParcels)) {
        throw ParcelCount(static_cast<double>(parcels.size()), kMaxOverflowParcels);
    }
    Prepared p;
    for (const OverflowParcel& parcel : parcels) {
        // Every parcel is checked before any figure is computed, so a bad later parcel throws
        // before work is done on earlier ones.
        detail::RequireSize(parcel.channels, Input::Channels, false);
        detail::RequireWhole(parcel.channels, Input::Channels);
        detail::RequireSize(parcel.traffic, Input::Traffic, false);
    }
    for (size_t i = 0; i < parcels.size(); ++i) {
        const double a = parcels[i].traffic, channels = parcels[i].channels;
        // Zero traffic gives zero overflow without calling Blocking.
        const Real overflow = a > 0 ? a * detail::Blocking(channels, a) : 0;
        p.overflow.push_back(overflow);
        p.total += overflow;
        // No overflow in the extended range: it could not move the loss.
        if (overflow > 0) {
            p.groups.channels.push_back(static_cast<int64_t>(channels));
            p.groups.traffic.push_back(a);
            p.place.push_back(i);
            // For example, parcels of 3 and 5 channels give 4 * 6 = 24 primary states.
            p.primaryStates *= channels + 1;
        }
    }
    return p;
}

double States(const Prepared& p, int64_t n) {
    // Primary states times the n + 1 levels of the overflow group: 24 primary states with n = 4
    // give 120.
    return p.primaryStates * static_cast<double>(n + 1);
}

double MostStates(const OverflowSolveLimits& limits) {
    // A caller's limit can lower the bound but never raise it past kMaxOverflowStates.
    return std::min(limits.maxStates, kMaxOverflowStates);
}

void RequireStates(const Prepared& p, int64_t n, const OverflowSolveLimits& limits) {
    if (States(p, n) > MostStates(limits)) {
        throw TooManyStates(States(p, n), MostStates(limits));
    }
}

// The truncated Poisson law of a primary group, from its mode outwards.
std::vector<Real> PrimaryLaw(int64_t channels, double traffic) {
    std::vector<Real> law(static_cast<size_t>(channels + 1));
    // The recurrence starts at 1 at the mode, the largest term, so none underflows. With N = 3 and
    // A = 1.5, the mode is 1, law[2] = 0.75, law[3] = 0.375 and law[0] = 0.667, all divided by
    // their sum 2.792. Dividing by traffic is sound because only parcels with A > 0 reach the
    // chain.
    const auto mode = std::min(channels, static_cast<int64_t>(floor(traffic)));
    law[mode] = 1;
    for (int64_t j = mode + 1; j <= channels; ++j) {
        law[j] = law[j - 1] * traffic / j;
    }
    for (int64_t j = mode; j-- > 0;) {
        law[j] = law[j + 1] * (j + 1) / traffic;
    }
    Real sum = 0;
    for (Real v : law) {
        sum += v;
    }
    for (Real& v : law) {
        v /= sum;
    }
    return law;
}

// The figures from the conditional laws of the overflow group; with no
// solution (n = 0 or nothing overflowing) every overflowing call is lost.
ExactOverflowFigures Figures(const Prepared& p, int64_t n,
                             const detail::OverflowSolution* solution) {
    const size_t k = p.groups.channels.size();
    std::vector<Real> lost(k, 0);
    if (solution) {
        std::vector<std::vector<Real>> laws;
        for (size_t i = 0; i < k; ++i) {
            laws.push_back(PrimaryLaw(p.groups.channels[i], p.groups.traffic[i]));
        }
        const detail::PrimaryStates states(p.groups.channels);
        std::vector<int64_t> x(k, 0);
        // Next keeps x in step with line, both in the order of the lines with x_k fastest.
        for (int64_t line = 0; line < states.Count(); ++line, states.Next(x)) {
            // q at y = n, the overflow group full, times p(x) as the product of the primary laws
            // gives pi(x, n). A call from parcel i is lost only when its group is full too.
            Real weight = solution->q[static_cast<size_t>(line * (n + 1) + n)];
            for (size_t i = 0; i < k; ++i) {
                weight *= laws[i][x[i]];
            }
            for (size_t i = 0; i < k; ++i) {
                lost[i] += x[i] == p.groups.channels[i] ? p.groups.traffic[i] * weight : 0;
            }
        }
    } else {
        for (size_t i = 0; i < k; ++i) {
            // With no solution, everything a parcel overflows is lost.
            lost[i] = p.overflow[p.place[i]];
        }
    }
    ExactOverflowFigures f;
    // For parcels left out of the chain, only overflowTraffic is set here.
    f.parcels.resize(p.overflow.size());
    for (size_t i = 0; i < p.overflow.size(); ++i) {
        f.parcels[i].overflowTraffic = static_cast<double>(p.overflow[i]);
    }
    Real total = 0;
    for (size_t i = 0; i < k; ++i) {
        ParcelOverflowFigures& parcel = f.parcels[p.place[i]];
        parcel.lostTraffic = static_cast<double>(lost[i]);
        // p.overflow is positive for every chain parcel, so this division is defined.
        parcel.overflowLoss = static_cast<double>(lost[i] / p.overflow[p.place[i]]);
        parcel.callLoss = static_cast<double>(lost[i] / p.groups.traffic[i]);
        total += lost[i];
    }
    f.overflowTraffic = static_cast<double>(p.total);
    f.lostTraffic = static_cast<double>(total);
    // When nothing overflows, the total is 0 and the loss is reported as 0.
    f.loss = p.total > 0 ? static_cast<double>(total / p.total) : 0;
    f.states = static_cast<int64_t>(States(p, n));
    f.iterations = solution ? solution->iterations : 0;
    return f;
}

detail::OverflowSolution Solve(Prepared& p, int64_t n, const detail::OverflowSolution* guess,
                               const OverflowSolveLimits& limits) {
    // This writes n into p.groups, so each solve overwrites the previous n.
    p.groups.overflow = n;
    return detail::SolveOverflowChain(p.groups, guess, limits);
}

// Hayward's n = z x, B(x, M / z) = target, with the peakedness z of the
// parcels' overflow from Riordan's variances: a start close to the answer.
int64_t HaywardStart(const Prepared& p, double target, int64_t most) {
    Real variance = 0;
    for (size_t i = 0; i < p.groups.channels.size(); ++i) {
        const Real m = p.overflow[p.place[i]], a = p.groups.traffic[i];
        // Riordan's variance of the overflow: m (1 - m + A / (N + 1 - A + m)).
        variance += m * (1 - m + a / (p.groups.channels[i] + 1 - a + m));
    }
    // The peakedness is kept at least 1.
    const Real z = std::max<Real>(1, variance / p.total);
    try {
        const Real x = detail::ChannelsForBlocking(p.total / z, target).fractional;
        // For example, M = 2, z = 1.5 and an equivalent 4.2 channels give ceil(6.3) = 7, clamped
        // to [1, most].
        return std::clamp<int64_t>(static_cast<int64_t>(ceil(z * x)), 1, most);
    } catch (const UnreachableTarget&) {
        // A target out of reach of the equivalent group starts the search at the largest n
        // allowed.
        return most;
    }
}

} // namespace

ExactOverflowFigures ExactOverflow(std::span<const OverflowParcel> parcels, double overflowChannels,
                                   const OverflowSolveLimits& limits) {
    Prepared p = Prepare(parcels);
    detail::RequireSize(overflowChannels, Input::Channels, false);
    detail::RequireWhole(overflowChannels, Input::Channels);
    const auto n = static_cast<int64_t>(overflowChannels);
    // The state bound is checked even when the n = 0 shortcut follows.
    RequireStates(p, n, limits);
    if (n == 0 || p.groups.channels.empty()) {
        return Figures(p, n, nullptr);
    }
    const detail::OverflowSolution solution = Solve(p, n, nullptr, limits);
    return Figures(p, n, &solution);
}

ExactOverflowChannels ExactOverflowChannelsFor(std::span<const OverflowParcel> parcels,
                                               double target, const OverflowSolveLimits& limits) {
    Prepared p = Prepare(parcels);
    detail::RequireOpenUnit(target, Input::Loss);
    if (p.groups.channels.empty()) {
        return {0, Figures(p, 0, nullptr)};
    }
    // n = 0 loses every overflowing call; at least one channel is needed.
    RequireStates(p, 1, limits);
    // The largest n whose n + 1 levels fit the bound. A bound of 1000 with 24 primary states gives
    // floor(41.67) - 1 = 40, and 24 * 41 = 984 is within it.
    const auto most = static_cast<int64_t>(floor(MostStates(limits) / p.primaryStates)) - 1;
    int64_t n = HaywardStart(p, target, most);
    detail::OverflowSolution solution = Solve(p, n, nullptr, limits);
    ExactOverflowFigures figures = Figures(p, n, &solution);
    // If the start meets the target, n steps down while n - 1 still meets it. Each solve starts
    // from the previous solution, its lines cut to fit.
    if (figures.loss <= target) {
        while (n > 1) {
            detail::OverflowSolution below = Solve(p, n - 1, &solution, limits);
            ExactOverflowFigures belowFigures = Figures(p, n - 1, &below);
            if (belowFigures.loss > target) {
                break;
            }
            --n;
            solution = std::move(below);
            figures = std::move(belowFigures);
        }
        return {n, figures};
    }
    while (figures.loss > target) {
        ++n;
        // Each step up is checked against the bound, so the search throws TooManyStates instead of
        // growing past it.
        RequireStates(p, n, limits);
        solution = Solve(p, n, &solution, limits);
        figures = Figures(p, n, &solution);
    }
    return {n, figures};
}

} // namespace tavik::planner
