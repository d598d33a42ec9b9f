// The staffing of interval files' rows (tavik/planning/interval_reader.h),
// each interval on its own.
#pragma once

#include "tavik/planning/interval_reader.h"
#include "tavik/planning/question.h"

#include <istream>
#include <string>
#include <vector>

namespace tavik::planning {

// Whether any interval's callers hang up.
bool AnyPatience(const std::vector<Interval>& intervals);

// A failure of one interval's staffing other than its inputs' domain.
class IntervalError : public Error {
public:
    IntervalError(int line, const std::string& why) : Error(why), line(line) {}
    int line;
};

struct StaffedInterval {
    double traffic = 0; // calls x hold / the period
    Figures figures;    // at the agents staffed; an interval without calls needs none
};

// The staffing of one interval: base gives the period (traffic.period), the
// answer time, the targets, the shrinkage and, where base is Erlang A, the
// patience of rows without their own; the interval its calls, handling time
// and patience, and the length, answer time and targets it has of its own.
// A closed interval is staffed at 0, with no figures. Erlang A where a patience is known, else
// Erlang C. Raises the engine's DomainError for inputs outside the model, except the interval's own
// patience, and IntervalError for other failures.
StaffedInterval StaffInterval(const Question& base, const Interval& interval);

} // namespace tavik::planning
