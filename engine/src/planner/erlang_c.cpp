#include "tavik/planner/erlang_c.h"
#include "tavik/planner/inputs.h"

#include "blocking.h"
#include "domain.h"
#include "kernels.h"
#include "smallest_meeting.h"

#include <cmath>

namespace tavik::planner {

namespace {

void RequireTimes(double handlingTime, double answerTime) {
    detail::RequirePositive(handlingTime, Input::HandlingTime);
    detail::RequireNonNegative(answerTime, Input::AnswerTime);
}

// The figures for checked inputs with n > a, from b = B(n, a).
QueueFigures FiguresOf(Real n, Real a, Real h, Real t, Real b) {
    const Real idle = n - a; // exact for double inputs of like size
    const Real denominator = idle + a * b;
    QueueFigures figures;
    figures.waitProbability = detail::FlushTiny(n * b / denominator);
    // SL = (1 - C) - C expm1(-u): two non-negative parts, so a service level
    // near 0 keeps its digits.
    const Real notWaiting = idle * (1 - b) / denominator;
    const Real u = idle * t / h;
    // The two parts may round to a hair above 1 when C e^-u is negligible.
    figures.serviceLevel = fmin(1, notWaiting - figures.waitProbability * expm1(-u));
    figures.averageSpeedOfAnswer = detail::FlushTiny(figures.waitProbability * h / idle);
    figures.occupancy = static_cast<double>(a / n);
    return figures;
}

QueueFigures Figures(Real n, Real a, Real h, Real t) {
    return FiguresOf(n, a, h, t, detail::Blocking(n, a));
}

// The smallest whole n >= lowest whose figures meet a target, found by
// walking up the counts with B(n + 1) = a B / (n + 1 + a B): each step costs
// a division where a direct evaluation costs a series, and it shrinks a
// relative error of B rather than growing it. The count found is the one the
// direct evaluations give: the step below is evaluated directly whenever
// the walk's figure there lies within a hair of the target, and a walk that
// runs long hands over to the direct search.
class Walk {
public:
    Walk(Real a, Real h, Real t) : a_(a), h_(h), t_(t) {}

    // meets(figures) is the target's own test; margin(figures) how far the
    // figures are past it, relative to the target.
    template <class Meets, class Margin>
    int64_t Smallest(int64_t lowest, const Meets& meets, const Margin& margin, Input target) {
        if (n_ != lowest) {
            n_ = lowest;
            b_ = detail::Blocking(static_cast<Real>(lowest), a_);
        }
        const auto direct = [&](int64_t n) { return meets(Figures(n, a_, h_, t_)); };
        // The direct figures' gap for the search: >= 0 exactly where they meet.
        const auto gap = [&](int64_t n) {
            const QueueFigures f = Figures(n, a_, h_, t_);
            const Real m = margin(f);
            return meets(f) ? fmax(0, m) : fmin(-1e-300L, m);
        };
        const int64_t last = std::min<int64_t>(lowest + kSteps, static_cast<int64_t>(kMaxSize));
        Real below = -1; // the walk's margin one count down
        for (; n_ <= last; Step()) {
            const Real m = margin(FiguresOf(n_, a_, h_, t_, b_));
            if (m >= kHair || (m > -kHair && direct(n_))) {
                if (n_ > lowest && below > -kHair && direct(n_ - 1)) {
                    break; // the walk and the direct figures part near the target
                }
                return n_;
            }
            below = m;
        }
        const double a = static_cast<double>(a_);
        const auto spread = static_cast<int64_t>(std::fmax(1, std::ceil(std::sqrt(a) / 4)));
        return detail::SmallestMeeting(lowest, lowest, spread, gap, target);
    }

private:
    static constexpr int64_t kSteps = 100000;
    static constexpr Real kHair = 1e-12L;
    void Step() {
        const Real ab = a_ * b_;
        ++n_;
        b_ = ab / (n_ + ab);
    }
    Real a_, h_, t_;
    int64_t n_ = -1;
    Real b_ = 0;
};

// The whole number q stands for when within 1e-9 of it, otherwise ceil(q).
Real CeilTolerant(Real q) {
    const Real nearest = round(q);
    return fabs(q - nearest) <= 1e-9L * fmax(1.0L, nearest) ? nearest : ceil(q);
}

} // namespace

QueueFigures ErlangC(double agents, double traffic, double handlingTime, double answerTime) {
    detail::RequireSize(agents, Input::Agents, true);
    detail::RequireSize(traffic, Input::Traffic, true);
    RequireTimes(handlingTime, answerTime);
    if (!(agents > traffic)) {
        throw DomainError(Input::Agents, Rule::AboveTraffic, traffic, agents);
    }
    return Figures(agents, traffic, handlingTime, answerTime);
}

Staffing ErlangCAgents(double traffic, double handlingTime, double answerTime,
                       const StaffingTargets& targets, double shrinkage) {
    detail::RequireSize(traffic, Input::Traffic, true);
    RequireTimes(handlingTime, answerTime);
    detail::RequireFraction(shrinkage, Input::Shrinkage);
    if (targets.serviceLevel) {
        detail::RequireOpenUnit(*targets.serviceLevel, Input::ServiceLevel);
    }
    if (targets.averageSpeedOfAnswer) {
        detail::RequirePositive(*targets.averageSpeedOfAnswer, Input::Asa);
    }
    if (targets.maxOccupancy) {
        CheckInput(Input::MaxOccupancy, *targets.maxOccupancy);
    }
    const Real a = traffic, h = handlingTime, t = answerTime;
    const auto stable = static_cast<int64_t>(floor(a)) + 1;
    if (stable > kMaxSize) {
        throw UnreachableTarget(Shortfall::Agents, kMaxSize);
    }
    int64_t agents = stable;
    if (targets.maxOccupancy) {
        const Real byOccupancy = CeilTolerant(a / *targets.maxOccupancy);
        if (byOccupancy > kMaxSize) {
            throw UnreachableTarget(Shortfall::AgentsForTarget, kMaxSize, Input::MaxOccupancy);
        }
        agents = std::max(agents, static_cast<int64_t>(byOccupancy));
    }
    Walk walk(a, h, t);
    if (targets.serviceLevel) {
        const Real level = *targets.serviceLevel;
        agents = walk.Smallest(
            agents, [&](const QueueFigures& f) { return f.serviceLevel >= level; },
            [&](const QueueFigures& f) { return f.serviceLevel / level - 1; }, Input::ServiceLevel);
    }
    if (targets.averageSpeedOfAnswer) {
        const Real asa = *targets.averageSpeedOfAnswer;
        agents = walk.Smallest(
            agents, [&](const QueueFigures& f) { return f.averageSpeedOfAnswer <= asa; },
            [&](const QueueFigures& f) { return 1 - f.averageSpeedOfAnswer / asa; }, Input::Asa);
    }
    Staffing staffing;
    staffing.agents = agents;
    staffing.figures = Figures(agents, a, h, t);
    staffing.scheduled = StaffToSchedule(agents, shrinkage);
    return staffing;
}

int64_t StaffToSchedule(double agents, double shrinkage) {
    if (!(agents >= 0 && agents <= kMaxSize)) {
        throw DomainError(Input::Agents, Rule::SizeRange, kMaxSize, agents);
    }
    detail::RequireFraction(shrinkage, Input::Shrinkage);
    const Real staff = static_cast<Real>(agents) / (1 - static_cast<Real>(shrinkage));
    if (staff > kMaxScheduled) {
        throw UnreachableTarget(Shortfall::Scheduled, kMaxScheduled);
    }
    return static_cast<int64_t>(CeilTolerant(staff));
}

} // namespace tavik::planner
