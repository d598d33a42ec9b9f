/*
 * Computes Erlang A figures for agents serving callers who may abandon: the chance to wait,
 * abandonment, service level, speed of answer, queue length and occupancy. It also finds the
 * fewest agents that meet a set of targets. Figures combines the abandonment integrals with the
 * Erlang B blocking. ErlangA checks its inputs and calls Figures once. ErlangAAgents checks its
 * inputs, builds one log-scale gap per target over Figures, and takes the largest of each target's
 * smallest meeting count. PatienceFromData inverts the relation between mean wait and abandonment
 * that Figures uses.
 */
#include "tavik/planner/erlang_a.h"
#include "tavik/planner/bounds.h"
#include "tavik/planner/erlang_c.h"
#include "tavik/planner/inputs.h"

#include "abandon.h"
#include "blocking.h"
#include "domain.h"
#include "kernels.h"
#include "smallest_meeting.h"
#include "targets.h"

#include <cmath>
#include <functional>
#include <utility>
#include <vector>

namespace tavik::planner {

namespace {

// The integrals take r = patience / handling time, so, beyond each time's own check, that ratio
// must lie within [kMinPatienceRatio, kMaxPatienceRatio].
void RequireTimes(double handlingTime, double patience, double answerTime) {
    detail::RequirePositive(handlingTime, Input::HandlingTime);
    detail::RequirePositive(patience, Input::Patience);
    detail::RequireNonNegative(answerTime, Input::AnswerTime);
    const Real ratio = static_cast<Real>(patience) / handlingTime;
    if (!(ratio >= Real(kMinPatienceRatio) && ratio <= Real(kMaxPatienceRatio))) {
        throw DomainError(Input::Patience, Rule::PatienceRatio, NAN, patience);
    }
}

// The figures for checked inputs.
AbandonFigures Figures(Real n, Real a, Real h, Real p, Real t) {
    // The integrals work in units of patience, so they receive r = p / h and the answer-time limit
    // t / p.
    const detail::AbandonIntegrals k = detail::Integrate(n, a, p / h, t / p);
    const Real blocking = detail::Blocking(n, a);
    // 1 / A(x, y) = e^-(ln x + peak) / int e^(psi - peak): tiny, never huge.
    const Real inverseA = exp(-(log(n * (p / h)) + k.logPeak + log(k.all)));
    // The idle weight (1 - B) / A, set against B, splits arrivals into those who wait and those
    // answered at once, so wait and noWait sum to 1.
    const Real idle = (1 - blocking) * inverseA;
    const Real wait = blocking / (blocking + idle);
    const Real noWait = idle / (blocking + idle);

    AbandonFigures f;
    f.waitProbability = detail::FlushTiny(wait);
    f.abandonProbability = detail::FlushTiny(wait * (k.abandoned / k.all));
    const Real answered = noWait + wait * (k.answered / k.all);
    // The integral up to the limit cannot exceed the full answered integral. Clamping it keeps the
    // service level at or below the answered share even when rounding pushes it past.
    const Real within = fmin(k.within, k.answered);
    f.serviceLevel = detail::FlushTiny(noWait + wait * (within / k.all));
    f.serviceLevelAnswered = detail::FlushTiny(f.serviceLevel / answered);
    // waited is in patience units, so multiplying by p turns it into time. Dividing by answered
    // averages it over answered callers only.
    f.averageSpeedOfAnswer = detail::FlushTiny(p * wait * (k.waited / k.all) / answered);
    // The mean wait of all callers is patience times the abandon probability. Queue length then
    // follows by Little's law, with arrival rate a / h.
    f.meanWait = detail::FlushTiny(p * f.abandonProbability);
    f.queueLength = detail::FlushTiny(a / h * f.meanWait);
    // Carried traffic never exceeds the agents; far outside the accurate
    // range of patience the rounding could say otherwise.
    f.occupancy = static_cast<double>(fmin(1, a * answered / n));
    return f;
}

using Gap = std::function<Real(int64_t)>;

// Each target's gap at a count: it rises with the count and is >= 0 where
// the target is met; in logs, so that secant steps follow figures that span
// decades.
std::vector<std::pair<Gap, Input>> TargetGaps(const std::function<AbandonFigures(int64_t)>& figures,
                                              const AbandonTargets& targets) {
    std::vector<std::pair<Gap, Input>> gaps;
    if (targets.serviceLevel) {
        const double wanted = *targets.serviceLevel;
        const Real missed = log1p(-static_cast<Real>(wanted));
        // The gap is ln(1 - wanted) - ln(1 - level). For example, wanted 0.8 and level 0.9 give ln
        // 0.2 - ln 0.1 ≈ 0.69. The clamps make its sign match the direct comparison even where
        // rounding would not, and keep an unmet gap strictly below zero.
        gaps.push_back({[figures, wanted, missed](int64_t n) {
                            const Real level = figures(n).serviceLevel;
                            return level >= wanted ? fmax(0, missed - log1p(-level))
                                                   : fmin(-1e-300L, missed - log1p(-level));
                        },
                        Input::ServiceLevel});
    }
    auto falling = [&](double wanted, auto figure) {
        return [figures, wanted, figure](int64_t n) {
            const Real value = figure(figures(n));
            if (value <= wanted) {
                // A figure of exactly 0 meets the target with an unbounded log ratio, so a large
                // finite positive gap is returned instead.
                return value > 0 ? fmax(0, log(wanted / value)) : 1e300L;
            }
            return fmin(-1e-300L, log(wanted / value));
        };
    };
    if (targets.averageSpeedOfAnswer) {
        gaps.push_back({falling(*targets.averageSpeedOfAnswer,
                                [](const AbandonFigures& f) { return f.averageSpeedOfAnswer; }),
                        Input::Asa});
    }
    if (targets.maxAbandon) {
        gaps.push_back({falling(*targets.maxAbandon,
                                [](const AbandonFigures& f) { return f.abandonProbability; }),
                        Input::MaxAbandon});
    }
    if (targets.maxOccupancy) {
        gaps.push_back({falling(*targets.maxOccupancy,
                                [](const AbandonFigures& f) { return Real(f.occupancy); }),
                        Input::MaxOccupancy});
    }
    return gaps;
}

} // namespace

AbandonFigures ErlangA(double agents, double traffic, double handlingTime, double patience,
                       double answerTime) {
    detail::RequireSize(agents, Input::Agents, true);
    detail::RequireWhole(agents, Input::Agents);
    detail::RequireSize(traffic, Input::Traffic, true);
    RequireTimes(handlingTime, patience, answerTime);
    return Figures(agents, traffic, handlingTime, patience, answerTime);
}

AbandonStaffing ErlangAAgents(double traffic, double handlingTime, double patience,
                              double answerTime, const AbandonTargets& targets, double shrinkage) {
    detail::RequireSize(traffic, Input::Traffic, true);
    RequireTimes(handlingTime, patience, answerTime);
    detail::RequireFraction(shrinkage, Input::Shrinkage);
    detail::RequireTargets(targets);
    const Real a = traffic, h = handlingTime, p = patience, t = answerTime;
    const auto gaps =
        TargetGaps([&](int64_t n) { return Figures(static_cast<Real>(n), a, h, p, t); }, targets);
    // Each target on its own: the smallest count meeting all is the largest
    // of the smallest meeting each.
    const auto guess = static_cast<int64_t>(fmin(fmax(round(traffic), 1), kMaxSize));
    const auto spread = static_cast<int64_t>(fmax(1, ceil(sqrt(traffic) / 4)));
    int64_t agents = 1;
    for (const auto& [gap, input] : gaps) {
        agents = std::max(agents, detail::SmallestMeeting(1, guess, spread, gap, input));
    }
    AbandonStaffing staffing;
    staffing.agents = agents;
    staffing.figures = Figures(static_cast<Real>(staffing.agents), a, h, p, t);
    staffing.scheduled = StaffToSchedule(static_cast<double>(staffing.agents), shrinkage);
    return staffing;
}

double PatienceFromData(double abandonedShare, double meanWaitOfAllCallers) {
    CheckInput(Input::AbandonedShare, abandonedShare);
    CheckInput(Input::MeanWait, meanWaitOfAllCallers);
    // Inverts meanWait = patience × abandon probability from Figures. An abandoned share of 0
    // makes the quotient infinite, which is refused below.
    const double patience = meanWaitOfAllCallers / abandonedShare;
    if (!isfinite(patience)) {
        throw DomainError(Input::Patience, Rule::Finite, NAN, patience);
    }
    return patience;
}

} // namespace tavik::planner
