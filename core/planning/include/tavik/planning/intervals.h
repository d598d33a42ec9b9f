// Interval files for staffing batches: a header row naming the columns
// interval, calls and hold (in any order, other columns ignored), then one
// row per interval, hold in seconds. Blank lines are skipped; CR LF is fine.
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
};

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

// The Erlang C staffing of one interval: base gives the period
// (traffic.period), the answer time, the targets and the shrinkage; the
// interval its calls and handling time. Raises the engine's DomainError for
// inputs outside the model and IntervalError for other failures.
StaffedInterval StaffInterval(const Question& base, const Interval& interval);

} // namespace tavik::planning
