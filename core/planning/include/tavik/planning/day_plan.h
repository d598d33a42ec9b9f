// A day's interval file staffed whole, with its totals: what the planner
// window shows of a day, collected from the day stager (day_stager.h).
#pragma once

#include "tavik/planning/day_stager.h"
#include "tavik/planning/day_totals.h"
#include "tavik/planning/interval_reader.h"
#include "tavik/planning/intervals.h"
#include "tavik/planning/question.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::planning {

struct DayPlan {
    IntervalColumns columns;
    DayShape shape;
    bool abandon = false; // some rows are Erlang A
    std::vector<Interval> rows;
    std::vector<StaffedInterval> staffed; // one for each row; no figures where a row failed
    DayTotals totals;                     // of the rows staffed
    std::vector<IntervalFault> faults;    // the first IntervalReader::kShown
    std::size_t badRows = 0;
    // The rows no count of agents could staff: the first kDayShownFailures,
    // and how many.
    std::vector<RowFailure> failures;
    std::size_t failed = 0;
};

// Reads the text once and, when every row is good, staffs each row of the
// day's question under the rules. Returns none when progress stopped it.
// Raises what DayStager raises: a question refused, the limits passed, and
// under FailTheDay a row that cannot be staffed.
std::optional<DayPlan> PlanDay(std::string_view text, const std::string& name, const DayQuestion& q,
                               const DayProgress& progress = {}, const DayRules& rules = {});
std::optional<DayPlan> PlanDay(std::istream& in, const std::string& name, const DayQuestion& q,
                               const DayProgress& progress = {}, const DayRules& rules = {});

// The day's CSV, as erlangb's --csv writes it: the intervals, an empty
// line, the totals; numbers with the given decimal mark.
std::string DayCsv(const DayPlan& plan, char decimal = '.');

} // namespace tavik::planning
