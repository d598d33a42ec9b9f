// Interval files for staffing batches: a header row naming the columns
// interval, calls and hold (in any order, other columns ignored), then one
// row per interval, hold in seconds. An optional column patience gives the
// callers' mean patience in seconds: the rows that have it are staffed with
// Erlang A, the rest with Erlang C. Blank lines are skipped; CR LF is fine.
#pragma once

#include "tavik/planning/question.h"

#include <istream>
#include <string>
#include <vector>

namespace tavik::planning {

struct Interval {
    int line = 0;
    std::string name;
    double calls = 0, hold = 0;
    double patience = kNone; // seconds; none for callers who never hang up
};

// Whether any interval's callers hang up.
bool AnyPatience(const std::vector<Interval>& intervals);

// Every interval of the text; a bad row adds "NAME:LINE: column COL: why"
// to problems instead, and reading goes on so that all are reported.
std::vector<Interval> ReadIntervals(std::istream& in, const std::string& name,
                                    std::vector<std::string>& problems);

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
// and patience. Erlang A where a patience is known, else Erlang C. Raises
// the engine's DomainError for inputs outside the model, except the
// interval's own patience, and IntervalError for other failures.
StaffedInterval StaffInterval(const Question& base, const Interval& interval);

} // namespace tavik::planning
