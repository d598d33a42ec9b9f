// Interval files as spreadsheets write them, for staffing batches.
//
// A header row names the columns, matched without regard to case (spaces
// and '-' read as '_'): interval (or start, time), calls (volume, offered)
// and hold (aht, handle_time), in seconds, are needed; optional are
// interval_minutes (15, 30 or 60), queue, patience (the callers' mean
// patience in seconds: such rows are Erlang A), open (0 for a closed
// interval, staffed at 0), concurrency (the contacts an agent handles at
// once, tavik/planning/concurrency.h) with concurrency_factor (one's own
// factor for them) and the row's own targets
// service_level, answer_time and asa. Other columns are ignored. Cells are separated by ','
// or ';', whichever the header uses, or by tabs where the header has tabs
// and neither; with ';' a number may have a decimal comma. The text may
// start with a UTF-8 byte order mark, or be UTF-16 after its mark, have any
// line ends, RFC 4180 quoting and comment lines starting with '#'.
#pragma once

#include "tavik/planning/concurrency.h"
#include "tavik/planning/question.h"

#include <cstddef>
#include <istream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavik::planning {

struct Interval {
    int line = 0;            // the row's first line in the file
    std::string name, queue; // UTF-8; the queue empty without its column
    double calls = 0, hold = 0;
    double patience = kNone; // seconds; none for callers who never hang up
    int minutes = 0;         // the interval's length; 0 for the batch's period
    bool open = true;
    std::optional<double> serviceLevel, answerTime, asa; // the row's own targets
    std::optional<double> concurrency;                   // the row's own contacts at once
    double factor = 1; // the concurrency factor: the handling time is hold / factor
};

// Which optional columns the header has.
struct IntervalColumns {
    bool minutes = false, queue = false, patience = false, open = false;
    bool serviceLevel = false, answerTime = false, asa = false;
    bool concurrency = false;
    bool AnyTarget() const { return serviceLevel || asa; }
};

// What a row may take from the batch instead of its own cells.
struct IntervalDefaults {
    double period = 1800;           // seconds, for rows without interval_minutes
    bool serviceLevel = false;      // a service-level target is given
    bool otherTarget = true;        // some other target is given (ASA, occupancy, abandonment)
    bool answerTime = true;         // an answer time is given
    std::optional<double> patience; // the callers' patience of rows without one
    // Of rows without their own count; a row's own count takes the row's own
    // factor or its usual one.
    Concurrency concurrency;
};

// Why the header or a row was refused, with its facts; Describe() words it
// in English, each window in its own language.
struct IntervalFault {
    enum class Kind {
        NoHeader,       // the text has no row at all
        NamedTwice,     // cell names the column a second time
        NotInHeader,    // a needed column, read under names
        UnclosedQuote,  // by the end of the file
        TooManyCells,   // cells for a header of width; comma: the separator is ','
        Missing,        // an empty cell where one is needed
        NotANumber,     // cell
        OutOfRange,     // cell is not in range
        Concurrency,    // the contacts at once or the factor break rule (value, limit)
        TooMuchTraffic, // cell calls of hold s in period s are traffic erlangs
        NoTarget,       // neither the row nor the batch has a target
        NoAnswerTime,   // a service level without an answer time
        PatienceRatio,  // the patience is too short or too long for the handling time
    };
    // The ranges of the cells, as OutOfRange gives them.
    enum class Range { Count, PositiveTime, Time, Minutes, Open, Share, Contacts, Factor };

    Kind kind = Kind::Missing;
    int line = 0;       // 0 for NoHeader
    std::string column; // as messages name it: "calls", not "volume"
    std::string cell;   // the cell's bytes as the file has them; none for the batch's count
    Range range = Range::Count;
    std::vector<std::string> names; // NotInHeader: the names read as the column
    std::size_t cells = 0, width = 0;
    bool comma = false;
    double hold = 0, period = 0, traffic = 0;
    ConcurrencyRule rule = ConcurrencyRule::Whole;
    double value = 0, limit = 0;
    std::string detail; // Concurrency: the error's English words
};

// "NAME:LINE: column COL: why", or "NAME: no header row".
std::string Describe(const IntervalFault& fault, const std::string& name);

namespace detail {
class CsvRecords;
class RowFaults;
} // namespace detail

// Reads the rows one at a time, each checked on its own: a bad row is
// counted and its first fault kept (the first kShown of them), as
// "NAME:LINE: column COL: why", and reading goes on.
class IntervalReader {
public:
    static constexpr std::size_t kShown = 20;

    IntervalReader(std::istream& in, std::string name, IntervalDefaults defaults = {});
    ~IntervalReader();

    // The next good row; false at the end of the text, or after a bad header.
    bool Next(Interval& row);

    const IntervalColumns& columns() const { return columns_; }
    std::size_t badRows() const;
    // The first kShown faults.
    const std::vector<IntervalFault>& faults() const { return typed_; }
    // The faults kept as Describe() words them, then "… and N more rows"
    // when more rows were bad.
    std::vector<std::string> Problems() const;

private:
    void ReadHeader();
    bool Check(Interval& row);
    bool CheckTogether(const Interval& row, const std::string& calls);
    void Fault(IntervalFault fault);

    std::unique_ptr<detail::CsvRecords> records_;
    std::string name_;
    IntervalDefaults defaults_;
    IntervalColumns columns_;
    std::vector<int> at_;   // the cell of each column, -1 for none
    std::size_t width_ = 0; // the header's cells
    std::vector<std::string> cells_;
    std::unique_ptr<detail::RowFaults> faults_;
    std::vector<IntervalFault> typed_;
    bool done_ = false;
};

// Every good row of the text; the problems as IntervalReader::Problems.
std::vector<Interval> ReadIntervals(std::istream& in, const std::string& name,
                                    std::vector<std::string>& problems,
                                    const IntervalDefaults& defaults = {});

} // namespace tavik::planning
