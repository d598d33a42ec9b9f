// A day's interval file staffed as it streams, for both front ends: the
// text read once (a pipe or FIFO too), every row checked, then each good
// row staffed on both cores and handed over in the file's order with the
// totals per queue and for the file. Rows are read as interval_reader.h
// says and staffed as intervals.h says.
#pragma once

#include "tavik/planning/concurrency.h"
#include "tavik/planning/day_dynamic.h"
#include "tavik/planning/day_figures.h"
#include "tavik/planning/day_totals.h"
#include "tavik/planning/interval_reader.h"
#include "tavik/planning/intervals.h"
#include "tavik/planning/question.h"

#include <cstddef>
#include <exception>
#include <functional>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::planning {

// The limits of a day, the same for every front end: a year of quarter
// hours in a few dozen queues is some tens of megabytes; the totals hold a
// line for each queue.
inline constexpr std::size_t kDayMostBytes = std::size_t{256} << 20;
inline constexpr std::size_t kDayMostQueues = 1000;
// As many failed rows as bad rows of a file are listed.
inline constexpr std::size_t kDayShownFailures = IntervalReader::kShown;

// What becomes of a row that no count of agents can staff.
enum class RowFailurePolicy {
    StaffTheRest, // the row keeps its place without figures, the rest are staffed and totalled
    FailTheDay,   // the staffing stops and raises the row's error
};

struct DayRules {
    RowFailurePolicy onFailure = RowFailurePolicy::StaffTheRest;
    std::size_t mostBytes = kDayMostBytes;
    std::size_t mostQueues = kDayMostQueues;
};

// The day's question: what every row takes that has none of its own.
struct DayQuestion {
    double period = 1800; // seconds, for rows without interval_minutes
    std::optional<double> answerTime;
    std::optional<double> serviceLevel, asa, maxOccupancy, maxAbandon;
    // The callers' mean patience for rows without their own: with it every
    // row is Erlang A, without it only the rows with a patience.
    std::optional<double> patience;
    double shrinkage = 0;
    Concurrency concurrency;          // for rows without their own count
    DayStart start = DayStart::Empty; // how each queue's day opens
};

// The day's question of a planning question: its period, targets,
// shrinkage, the answer time where it has one, and its patience where it is
// Erlang A.
DayQuestion DayQuestionOf(const Question& base);

// A rule of the day's question broken, with its facts.
enum class DayRule {
    AnswerTimeNeeded,     // a service-level target without an answer time
    AbandonNeedsPatience, // an abandonment target, and no caller hangs up
    TooManyQueues,        // more than limit queues, the last at line
};
class DayError : public Error {
public:
    DayError(DayRule rule, std::string name = {}, int line = 0, std::size_t limit = 0);
    DayRule rule;
    std::string name; // the file's, for TooManyQueues
    int line;
    std::size_t limit;
};

// The question's own checks, before any file is read: a service level needs
// an answer time (DayError), contacts at once need a factor
// (ConcurrencyError).
void CheckDayQuestion(const DayQuestion& q);

// The question's targets, answer time, shrinkage, period and patience
// outside their domains, in that order; values not set are not checked.
// With neither a target nor a column of targets in the file, the service
// level is refused first, as TargetRequired.
std::vector<planner::DomainError> CheckDay(const DayQuestion& q, const IntervalColumns& columns);
std::vector<planner::DomainError> CheckDay(const Question& base, const IntervalColumns& columns);

// What reading the file learnt.
struct DayCheck {
    IntervalColumns columns;
    DayShape shape;                    // the columns the staffed day shows
    bool patience = false;             // some row has a patience of its own
    bool minutes = false;              // some row has its own interval_minutes
    std::size_t rows = 0;              // good rows
    std::size_t queues = 0;            // without a queue column, 0
    std::vector<IntervalFault> faults; // the first IntervalReader::kShown
    std::vector<std::string> problems; // the same in English, then "… and N more rows"
    std::size_t badRows = 0;
};

// A row that could not be staffed: its line, the English reason, the error.
struct RowFailure {
    int line = 0;
    std::string why;
    std::exception_ptr cause;
};

// Told each staffed row in the file's order; failure is null for a row
// staffed, else the row has no figures.
using DaySink = std::function<void(const Interval& row, const StaffedInterval& staffed,
                                   const RowFailure* failure)>;
// Told how many of all the rows are staffed; false stops the staffing.
using DayProgress = std::function<bool(std::size_t done, std::size_t all)>;

class DayStager {
public:
    // in is read once, by Check, up to rules.mostBytes; text is the caller's
    // and is not copied. Both must outlive the stager.
    DayStager(std::istream& in, std::string name, DayQuestion q, DayRules rules = {});
    DayStager(std::string_view text, std::string name, DayQuestion q, DayRules rules = {});
    ~DayStager();

    // Reads the whole text, checking every row; seen is told each good row.
    // Raises FileError past mostBytes, DayError past mostQueues, and, after
    // a good header, planner::DomainError's TargetRequired when neither the
    // question nor the file has a target.
    const DayCheck& Check(const std::function<void(const Interval&)>& seen = {});

    // After a check without bad rows, the question against the file: the
    // first of CheckDay's refusals as planner::DomainError, a missing target
    // before DayError's AbandonNeedsPatience, then the others. Staff calls it.
    void Refuse() const;

    // Staffs every good row, telling sink of each in order. False when
    // progress stopped it. Under FailTheDay raises the first row's error.
    bool Staff(const DaySink& sink, const DayProgress& progress = {});

    const DayTotals& totals() const { return totals_; }
    // The first kDayShownFailures rows that could not be staffed, and how many.
    const std::vector<RowFailure>& failures() const { return failures_; }
    std::size_t failed() const { return failed_; }

private:
    IntervalDefaults Defaults() const;
    std::optional<double> ServiceLevelTarget(const Interval& row) const;

    std::istream* in_ = nullptr;
    std::string held_; // in's bytes, read by Check
    std::string_view text_;
    std::string name_;
    DayQuestion q_;
    DayRules rules_;
    DayCheck check_;
    bool checked_ = false;
    DayTotals totals_;
    std::vector<RowFailure> failures_;
    std::size_t failed_ = 0;
};

} // namespace tavik::planning
