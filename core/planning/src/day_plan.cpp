#include "tavik/planning/day_plan.h"

#include "tavik/planner/inputs.h"

#include <cmath>
#include <utility>

namespace tavik::planning {

namespace {

// Rows staffed between two reports of the progress.
constexpr std::size_t kStep = 256;

} // namespace

std::vector<planner::DomainError> CheckDay(const Question& base, const IntervalColumns& columns) {
    std::vector<planner::DomainError> refused;
    if (!base.serviceLevel && !base.asa && !base.maxOccupancy && !base.maxAbandon &&
        !columns.AnyTarget()) {
        refused.emplace_back(Input::ServiceLevel, planner::Rule::TargetRequired);
    }
    const std::pair<Input, std::optional<double>> inputs[] = {
        {Input::ServiceLevel, base.serviceLevel},
        {Input::AnswerTime, base.answerTime},
        {Input::Asa, base.asa},
        {Input::MaxOccupancy, base.maxOccupancy},
        {Input::MaxAbandon, base.maxAbandon},
        {Input::Shrinkage, base.shrinkage},
        {Input::Period, base.traffic.period}};
    for (const auto& [input, value] : inputs) {
        if (!value) {
            continue;
        }
        try {
            planner::CheckInput(input, *value);
        } catch (const planner::DomainError& e) {
            refused.push_back(e);
        }
    }
    return refused;
}

std::optional<DayPlan> PlanDay(std::istream& in, const std::string& name, const Question& base,
                               bool answerTime, const DayProgress& progress) {
    IntervalDefaults defaults;
    defaults.period = base.traffic.period;
    defaults.serviceLevel = base.serviceLevel.has_value();
    defaults.otherTarget = base.asa || base.maxOccupancy || base.maxAbandon;
    defaults.answerTime = answerTime;
    IntervalReader reader(in, name, defaults);
    DayPlan plan;
    plan.columns = reader.columns();
    Interval row;
    while (reader.Next(row)) {
        plan.abandon = plan.abandon || !std::isnan(row.patience);
        plan.rows.push_back(std::move(row));
    }
    plan.faults = reader.faults();
    plan.badRows = reader.badRows();
    if (plan.badRows > 0) {
        plan.rows.clear();
        return plan;
    }
    Question q = base;
    q.model = Model::ErlangC;
    plan.totals = DayTotals(plan.columns.queue);
    plan.staffed.reserve(plan.rows.size());
    const std::size_t all = plan.rows.size();
    for (std::size_t i = 0; i < all; ++i) {
        if (i % kStep == 0 && progress && !progress(i, all)) {
            return std::nullopt;
        }
        StaffedInterval s = StaffInterval(q, plan.rows[i]);
        if (!answerTime && !plan.rows[i].answerTime) {
            s.figures.serviceLevel = kNone; // no answer time: no service level to give
        }
        plan.totals.Add(plan.rows[i], s);
        plan.staffed.push_back(s);
    }
    if (progress && !progress(all, all)) {
        return std::nullopt;
    }
    return plan;
}

} // namespace tavik::planning
