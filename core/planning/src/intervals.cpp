#include "tavik/planning/intervals.h"

#include <algorithm>
#include <cmath>

namespace tavik::planning {

bool AnyPatience(const std::vector<Interval>& intervals) {
    return std::any_of(intervals.begin(), intervals.end(),
                       [](const Interval& i) { return !std::isnan(i.patience); });
}

namespace {

// The interval's own question: its calls, hold and targets over the batch's.
Question IntervalQuestion(const Question& base, const Interval& interval) {
    Question q = base;
    const bool own = !std::isnan(interval.patience);
    q.model = own || base.model == Model::ErlangA ? Model::ErlangA : Model::ErlangC;
    if (own) {
        q.patience = interval.patience;
    }
    q.goal = Goal::Count;
    q.traffic.form = TrafficForm::Calls;
    q.traffic.calls = interval.calls;
    if (interval.minutes) {
        q.traffic.period = interval.minutes * 60.0;
    }
    // The row's own targets before the batch's.
    q.serviceLevel = interval.serviceLevel ? interval.serviceLevel : base.serviceLevel;
    q.asa = interval.asa ? interval.asa : base.asa;
    q.answerTime = interval.answerTime ? interval.answerTime : base.answerTime;
    // Contacts handled at once take the agent a share of the handling time.
    q.traffic.hold = q.handlingTime = interval.hold / interval.factor;
    q.around = 0;
    q.chart = false;
    return q;
}

Figures NobodyWaits(Model model) {
    Figures figures{
        .count = 0, .blocking = 0, .serviceLevel = 1, .asa = 0, .occupancy = 0, .scheduled = 0};
    if (model == Model::ErlangA) {
        figures.abandon = figures.meanWait = figures.queueLength = 0;
        figures.serviceLevelAnswered = 1;
    }
    return figures;
}

} // namespace

StaffedInterval StaffInterval(const Question& base, const Interval& interval) {
    const Question q = IntervalQuestion(base, interval);
    const bool own = !std::isnan(interval.patience);
    StaffedInterval staffed;
    staffed.traffic = Erlangs(q.traffic);
    staffed.period = q.traffic.period;
    if (!interval.open) {
        staffed.fractional = 0;
        staffed.figures.count = staffed.figures.scheduled = 0; // nobody answers
        return staffed;
    }
    if (!(staffed.traffic > 0)) {
        // An interval without calls needs nobody: nobody waits.
        staffed.fractional = 0;
        staffed.figures = NobodyWaits(q.model);
        return staffed;
    }
    try {
        staffed.figures = Solve(q).at;
        try {
            staffed.fractional =
                FractionalAgents(q, staffed.traffic, staffed.figures.count, 100, &staffed.figures);
        } catch (const planner::IterationLimit&) {
            // The real count is a figure beside the whole one: without a root
            // the row still has its agents, and its fractional count is none.
            staffed.fractional = kNone;
        }
    } catch (const planner::DomainError& e) {
        if (own && e.input() == Input::Patience) {
            // The file's own cell, not an option: said with its line.
            throw IntervalError(interval.line, std::string("column patience: ") + e.what(),
                                std::current_exception());
        }
        throw;
    } catch (const Error& e) {
        throw IntervalError(interval.line, e.what(), std::current_exception());
    }
    return staffed;
}

} // namespace tavik::planning
