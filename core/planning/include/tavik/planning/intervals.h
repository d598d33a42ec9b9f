// The staffing of interval files' rows (tavik/planning/interval_reader.h),
// each interval on its own.
#pragma once

#include "tavik/planning/interval_reader.h"
#include "tavik/planning/question.h"

#include <exception>
#include <istream>
#include <string>
#include <utility>
#include <vector>

namespace tavik::planning {

// Whether any interval's callers hang up.
bool AnyPatience(const std::vector<Interval>& intervals);

// A failure of one interval's staffing other than its inputs' domain; cause
// is the error raised, for a front end to word in its own language.
class IntervalError : public Error {
public:
    IntervalError(int line, const std::string& why, std::exception_ptr cause = nullptr)
        : Error(why), line(line), cause(std::move(cause)) {}
    int line;
    std::exception_ptr cause;
};

// The interval's figures as the day unfolds (day_dynamic.h): its callers
// meet the backlog the intervals before left. None where the row is closed,
// failed, or the figure has no meaning (a service level without an answer
// time, an abandonment without patience).
struct DynamicInterval {
    double serviceLevel = kNone, waitProbability = kNone, asa = kNone;
    double abandon = kNone, occupancy = kNone, queueAtEnd = kNone;
};

struct StaffedInterval {
    double traffic = 0;        // calls x hold / the period
    double period = 0;         // seconds
    double fractional = kNone; // Erlang C: the real agents meeting the binding target exactly
    Figures figures;           // at the agents staffed; an interval without calls needs none
    DynamicInterval dynamic;   // of the same agents, from the state the row before left
};

// The real count N in (agents - 1, agents], above the traffic, at which the
// Erlang C question's binding target is met exactly, on the real-N Erlang C
// figures: the service level or the ASA where they bind, A / occupancy for
// the occupancy; just above the traffic where only stability binds. None
// for Erlang A, whose figures are for whole agents only. Raises
// IterationLimit when the root takes more than `iterations` steps.
// atAgents, where given, are the figures at agents, spared an evaluation.
double FractionalAgents(const Question& q, double traffic, double agents, int iterations = 100,
                        const Figures* atAgents = nullptr);

// The staffing of one interval: base gives the period (traffic.period), the
// answer time, the targets, the shrinkage and, where base is Erlang A, the
// patience of rows without their own; the interval its calls, handling time
// and patience, and the length, answer time and targets it has of its own.
// A closed interval is staffed at 0, with no figures. Erlang A where a patience is known, else
// Erlang C. Raises the engine's DomainError for inputs outside the model, except the interval's own
// patience, and IntervalError for other failures.
StaffedInterval StaffInterval(const Question& base, const Interval& interval);

} // namespace tavik::planning
