/*
 * Plans a day of intervals from text or a stream and writes the plan as CSV. PlanDay builds a
 * DayStager, and Collect checks the file, staffs every row into the parallel rows and staffed
 * vectors, then copies the stager's totals and failures. DayCsv walks those two vectors in step,
 * between a head and a tail built from the plan's shape and totals.
 */
#include "tavik/planning/day_plan.h"

#include <utility>

namespace tavik::planning {

namespace {

std::optional<DayPlan> Collect(DayStager& stager, const DayProgress& progress) {
    const DayCheck& check = stager.Check();
    DayPlan plan;
    plan.columns = check.columns;
    plan.shape = check.shape;
    plan.abandon = check.shape.abandon;
    plan.faults = check.faults;
    plan.badRows = check.badRows;
    // A file with bad rows comes back checked but unstaffed: rows and staffed stay empty and the
    // stager's totals are never read.
    if (plan.badRows > 0) {
        return plan;
    }
    plan.rows.reserve(check.rows);
    plan.staffed.reserve(check.rows);
    // Failed rows are kept too, with their Unstaffed figures; the failure pointer is ignored here
    // and reaches the plan only through failures() below.
    const auto keep = [&](const Interval& row, const StaffedInterval& s, const RowFailure*) {
        plan.rows.push_back(row);
        plan.staffed.push_back(s);
    };
    // Staff gives false only when progress asks to stop, and then there is no plan at all.
    if (!stager.Staff(keep, progress)) {
        return std::nullopt;
    }
    plan.totals = stager.totals();
    plan.failures = stager.failures();
    plan.failed = stager.failed();
    return plan;
}

} // namespace

std::optional<DayPlan> PlanDay(std::string_view text, const std::string& name, const DayQuestion& q,
                               const DayProgress& progress, const DayRules& rules) {
    DayStager stager(text, name, q, rules);
    return Collect(stager, progress);
}

std::optional<DayPlan> PlanDay(std::istream& in, const std::string& name, const DayQuestion& q,
                               const DayProgress& progress, const DayRules& rules) {
    DayStager stager(in, name, q, rules);
    return Collect(stager, progress);
}

std::string DayCsv(const DayPlan& plan, char decimal) {
    const std::vector<DayColumn> columns = DayColumns(plan.shape);
    std::string text = DayCsvHead(columns);
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        text += DayCsvRow(columns, plan.rows[i], plan.staffed[i], decimal);
    }
    return text + DayCsvTail(plan.totals, plan.columns.queue, decimal);
}

} // namespace tavik::planning
