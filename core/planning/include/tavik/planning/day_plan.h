// A day's interval file read whole and staffed row by row, with its totals:
// what the planner window shows of a day. Interval files are read as
// interval_reader.h says and each row staffed as intervals.h says.
#pragma once

#include "tavik/planner/errors.h"
#include "tavik/planning/day_totals.h"
#include "tavik/planning/interval_reader.h"
#include "tavik/planning/intervals.h"
#include "tavik/planning/question.h"

#include <cstddef>
#include <functional>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace tavik::planning {

struct DayPlan {
    IntervalColumns columns;
    bool abandon = false; // some rows are Erlang A
    std::vector<Interval> rows;
    std::vector<StaffedInterval> staffed; // one for each row; none when a row is bad
    DayTotals totals;
    std::vector<IntervalFault> faults; // the first IntervalReader::kShown
    std::size_t badRows = 0;
};

// The day's targets, answer time, shrinkage and period (base.traffic.period)
// outside their domains, in that order; targets not set are not checked.
// With neither a target nor a column of targets in the file, the service
// level is refused as TargetRequired.
std::vector<planner::DomainError> CheckDay(const Question& base, const IntervalColumns& columns);

// Told how many of all the rows are staffed; false stops the staffing.
using DayProgress = std::function<bool(std::size_t done, std::size_t all)>;

// Reads the text and, when every row is good, staffs each row on base (an
// Erlang C question: rows with a patience are Erlang A). answerTime: base
// has an answer time of its own; without one a row without its own has no
// service level to give. Returns none when progress stopped it. Raises
// IntervalError for a row that cannot be staffed.
std::optional<DayPlan> PlanDay(std::istream& in, const std::string& name, const Question& base,
                               bool answerTime, const DayProgress& progress = {});

} // namespace tavik::planning
