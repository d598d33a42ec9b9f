// A day's rows as the day unfolds: each queue's rows, in the file's order,
// are one time sequence whose law of callers in the system carries over from
// row to row (M(t)/M/s(t)+M, the engine's tavik/planner/transient.h). The
// chain sees the row's staffed whole agents, its hold over the concurrency
// factor and its patience where it has one. A closed row ends the sequence;
// the next open row starts empty, or in its own stationary law.
#pragma once

#include "tavik/planning/interval_reader.h"
#include "tavik/planning/intervals.h"
#include "tavik/planning/question.h"

#include <memory>
#include <string>

namespace tavik::planning {

// How a queue's sequence opens.
enum class DayStart {
    Empty,  // nobody in the system
    Steady, // the first row's stationary law, for files that begin mid-day
};

class DayUnfolding {
public:
    explicit DayUnfolding(DayStart start = DayStart::Empty);
    ~DayUnfolding();
    DayUnfolding(DayUnfolding&&) noexcept;
    DayUnfolding& operator=(DayUnfolding&&) noexcept;

    // Fills s.dynamic for the row, staffed at s.figures.count under base's
    // question (the service level at its answer time, 0 without one), and carries the row's queue
    // on to the row's end. Raises the engine's DomainError where the chain cannot be followed (a
    // backlog past its states, a steady start of an overloaded row); the queue's sequence then
    // ends.
    void Advance(const Question& base, const Interval& row, StaffedInterval& s);
    // A row without figures ends its queue's sequence.
    void End(const std::string& queue);

private:
    struct Laws;
    DayStart start_;
    std::unique_ptr<Laws> laws_;
};

} // namespace tavik::planning
