/*
 * Reads a delimited interval file row by row. The constructor reads the header, matches each
 * cell's normalized name to a column through kNames, and stops all reading if there is no header,
 * a column is named twice or interval, calls or hold is missing. Next then pulls records from
 * CsvRecords until one passes Check: first the quote and width tests, then ReadRow for each cell's
 * bounds, then CheckTogether for rules that span cells and the batch defaults. A bad row is
 * skipped and passed to Fault, which keeps up to kShown typed faults and gives a message to
 * RowFaults; Problems and badRows report them afterwards.
 */
#include "tavik/planning/interval_reader.h"

#include "cells.h"
#include "csv_records.h"
#include "interval_cells.h"
#include "tavik/planner/errors.h"
#include "tavik/planning/bounds.h"
#include "tavik/planning/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavik::planning {

namespace {

using namespace detail; // the columns and their names

// "Handle Time" as "handle_time".
std::string Key(const std::string& cell) {
    std::string key;
    for (unsigned char c : cell) {
        // Spaces and hyphens become underscores and letters are lowercased, so "Handle Time" and
        // "handle-time" both match "handle_time".
        key += c == ' ' || c == '-' ? '_' : static_cast<char>(std::tolower(c));
    }
    return key;
}

// The first column that lists the key wins; -1 means the header cell names no column, and the
// header reader ignores it.
int ColumnOf(const std::string& key) {
    for (int c = 0; c < kColumns; ++c) {
        for (const char* const* n = kNames[c]; *n; ++n) {
            if (key == *n) {
                return c;
            }
        }
    }
    return -1;
}

// The name of the column in cell i, "?" for a cell no column reads.
const char* ColumnAt(const std::vector<int>& at, std::size_t i) {
    // This is a linear search over the positions the header recorded.
    for (int c = 0; c < kColumns; ++c) {
        if (at[c] == static_cast<int>(i)) {
            return kNames[c][0];
        }
    }
    return "?";
}

} // namespace

namespace {

using Kind = IntervalFault::Kind;
using Range = IntervalFault::Range;

// The patience ratios in double, as a row's cells are read.
constexpr double kMinRatio = static_cast<double>(kMinPatienceRatio);
constexpr double kMaxRatio = static_cast<double>(kMaxPatienceRatio);

// The wording follows the bounds that Numbers in interval_cells checks for each range; for
// example, a share is open at both ends.
std::string RangeText(Range range) {
    switch (range) {
    case Range::Count:
        return "a count from 0 to " + PowerOfTen(kMaxCalls);
    case Range::PositiveTime:
        return "a time above 0 and up to " + PowerOfTen(kMaxSeconds) + " seconds";
    case Range::Time:
        return "a time from 0 to " + PowerOfTen(kMaxSeconds) + " seconds";
    case Range::Minutes:
        return "15, 30 or 60 minutes";
    case Range::Open:
        return "0 (closed) or 1 (open)";
    case Range::Share:
        return "a share between 0 and 1";
    case Range::Contacts:
        return "a whole count of contacts at once from 1 to " + ShortestText(kMostConcurrency);
    case Range::Factor:
        return "a factor from 1 to " + ShortestText(kMostConcurrency);
    }
    return "";
}

std::string Why(const IntervalFault& f) {
    switch (f.kind) {
    case Kind::NoHeader:
        return "no header row";
    case Kind::NamedTwice:
        return QuotedCell(f.cell) + " names the column a second time";
    // at(0) to at(2) need three names, which ReadHeader supplies for interval, calls and hold,
    // each of which has three names in kNames.
    case Kind::NotInHeader:
        return "not in the header (read as " + f.names.at(0) + ", " + f.names.at(1) + " or " +
               f.names.at(2) + ")";
    case Kind::UnclosedQuote:
        return "a quote is not closed by the end of the file";
    case Kind::TooManyCells:
        return std::to_string(f.cells) + " cells for a header of " + std::to_string(f.width) +
               (f.comma ? " (a decimal comma needs ';' between cells)" : "");
    case Kind::Missing:
        return "missing";
    case Kind::NotANumber:
        return QuotedCell(f.cell) + " is not a valid floating point value";
    case Kind::OutOfRange:
        return QuotedCell(f.cell) + " is not " + RangeText(f.range);
    case Kind::Concurrency:
        return f.cell.empty() ? f.detail : QuotedCell(f.cell) + ": " + f.detail;
    case Kind::TooMuchTraffic:
        return QuotedCell(f.cell) + " calls of " + ShortestText(f.hold) + " s in " +
               ShortestText(f.period) + " s are " + ShortestText(f.traffic) +
               " erlangs, more than the " + PowerOfTen(kMaxSize) + " a queue takes";
    case Kind::NoTarget:
        return "no target for the row: a cell service_level or asa, or a target for the batch";
    case Kind::NoAnswerTime:
        return "a service-level target needs an answer time: a cell, or one for the batch";
    case Kind::PatienceRatio:
        return "the patience must be from " + ShortestDouble(kMinRatio) + " to " +
               ShortestDouble(kMaxRatio) + " handling times";
    }
    return "";
}

} // namespace

std::string Describe(const IntervalFault& fault, const std::string& name) {
    std::string text = name;
    if (fault.kind == Kind::NoHeader) {
        text += ": ";
    } else {
        // Appended piece by piece: GCC 12 at -O3 sees a false overlap in ":" + string.
        text += ':';
        text += std::to_string(fault.line);
        text += ": column ";
        text += fault.column;
        text += ": ";
    }
    text += Why(fault);
    return text;
}

IntervalReader::IntervalReader(std::istream& in, std::string name, IntervalDefaults defaults)
    : records_(std::make_unique<detail::CsvRecords>(in)), name_(std::move(name)),
      defaults_(defaults), at_(kColumns, -1),
      faults_(std::make_unique<detail::RowFaults>(name_, kShown)) {
    ReadHeader();
}

IntervalReader::~IntervalReader() = default;

// Typed faults are kept only while RowFaults has counted fewer than kShown, while every fault
// still reaches RowFaults.
void IntervalReader::Fault(IntervalFault fault) {
    if (faults_->count() < kShown) {
        typed_.push_back(fault);
    }
    if (fault.kind == Kind::NoHeader) {
        faults_->AddFile(Why(fault));
    } else {
        // The line and column come from the fault, so header faults use the header's line.
        faults_->Add(fault.line, fault.column, Why(fault));
    }
}

std::size_t IntervalReader::badRows() const {
    return faults_->count();
}

void IntervalReader::ReadHeader() {
    // Empty input has no header: it is a fault of the whole file, and no row is read.
    if (!records_->Next(cells_)) {
        Fault(Made(Kind::NoHeader));
        done_ = true;
        return;
    }
    const int line = records_->line();
    width_ = cells_.size();
    for (std::size_t i = 0; i < cells_.size(); ++i) {
        const int c = ColumnOf(Key(cells_[i]));
        if (c < 0) {
            continue;
        }
        // A column named twice is reported, and the later position overwrites the earlier one in
        // at_.
        if (at_[c] >= 0) {
            Fault(Made(Kind::NamedTwice, line, kNames[c][0], cells_[i]));
        }
        at_[c] = static_cast<int>(i);
    }
    // This relies on kInterval, kCalls and kHold being the first three members of Column: only
    // these three columns are required.
    for (int c = kInterval; c <= kHold; ++c) {
        if (at_[c] < 0) {
            IntervalFault f = Made(Kind::NotInHeader, line, kNames[c][0]);
            f.names = {kNames[c][0], kNames[c][1], kNames[c][2]};
            Fault(std::move(f));
        }
    }
    // Any header fault ends reading, and Next returns false at once.
    done_ = faults_->count() > 0;
    // These flags record which optional columns the header has; factor and concurrency count
    // together, and CheckTogether uses asa and serviceLevel to choose which column a missing
    // target blames.
    columns_ = {at_[kMinutes] >= 0,  at_[kQueue] >= 0,
                at_[kPatience] >= 0, at_[kOpen] >= 0,
                at_[kLevel] >= 0,    at_[kAnswer] >= 0,
                at_[kAsa] >= 0,      at_[kConcurrency] >= 0 || at_[kFactor] >= 0};
}

std::vector<std::string> IntervalReader::Problems() const {
    return faults_->Problems();
}

bool IntervalReader::Next(Interval& row) {
    // A bad row is skipped and the next record is tried; row may hold a bad row's values, but true
    // is returned only after a row passes.
    while (!done_ && records_->Next(cells_)) {
        if (Check(row)) {
            return true;
        }
    }
    // Setting done_ keeps later calls from reading past the end or past a header fault.
    done_ = true;
    return false;
}

// The row's cells into row; false, with the first fault kept, for a bad row.
bool IntervalReader::Check(Interval& row) {
    const int line = records_->line();
    if (records_->unclosedQuote()) {
        Fault(Made(Kind::UnclosedQuote, line, ColumnAt(at_, records_->unclosedCell())));
        return false;
    }
    // A row with more cells than the header is blamed on the header's last column. With ',' as
    // separator, a value such as "4,5" splits in two, hence the comma hint in the message.
    if (cells_.size() > width_) {
        IntervalFault f = Made(Kind::TooManyCells, line, ColumnAt(at_, width_ - 1));
        f.cells = cells_.size();
        f.width = width_;
        f.comma = records_->separator() == ',';
        Fault(std::move(f));
        return false;
    }
    // RowCells holds references to cells_ and at_, so it is valid only until the next record is
    // read into cells_.
    const RowCells cells(cells_, at_, line, records_->separator());
    if (std::optional<IntervalFault> fault = ReadRow(cells, defaults_.concurrency, row)) {
        Fault(std::move(*fault));
        return false;
    }
    return CheckTogether(row, cells(kCalls));
}

// What a row's cells must meet together: a traffic within the models, a
// target, an answer time for a service level, a patience the model takes.
bool IntervalReader::CheckTogether(const Interval& row, const std::string& calls) {
    // A row of 30 minutes gives 1800 seconds; a row without minutes takes defaults_.period.
    const double period = row.minutes ? row.minutes * 60.0 : defaults_.period;
    const double hold = row.hold / row.factor; // the agent's share of each contact
    // With 120 calls, a hold of 300 s and a factor of 2 (so 150 s) over 1800 s, the traffic is 10
    // erlangs.
    const double traffic = row.calls * hold / period;
    if (traffic > planner::kMaxSize) {
        IntervalFault f = Made(Kind::TooMuchTraffic, row.line, "calls", calls);
        f.hold = hold;
        f.period = period;
        f.traffic = traffic;
        Fault(std::move(f));
        return false;
    }
    // The negated test also lets a NaN traffic through as nobody staffed.
    if (!row.open || !(traffic > 0)) {
        return true; // nobody staffed: no target to meet
    }
    const bool level = row.serviceLevel || defaults_.serviceLevel;
    // A target is the row's or the batch's service level, the row's asa, or any other target the
    // batch gives.
    if (!level && !row.asa && !defaults_.otherTarget) {
        Fault(Made(Kind::NoTarget, row.line,
                   columns_.asa && !columns_.serviceLevel ? "asa" : "service_level"));
        return false;
    }
    if (level && !row.answerTime && !defaults_.answerTime) {
        Fault(Made(Kind::NoAnswerTime, row.line, "answer_time"));
        return false;
    }
    const double ratio = row.patience / hold;
    // Only a row with its own patience is tested: a patience of 600 s against a hold of 150 s
    // gives a ratio of 4, which must lie within the two limits.
    if (!std::isnan(row.patience) && !(ratio >= kMinRatio && ratio <= kMaxRatio)) {
        Fault(Made(Kind::PatienceRatio, row.line, "patience"));
        return false;
    }
    return true;
}

// Only rows that pass are returned; problems is overwritten with every message the reader kept.
std::vector<Interval> ReadIntervals(std::istream& in, const std::string& name,
                                    std::vector<std::string>& problems,
                                    const IntervalDefaults& defaults) {
    IntervalReader reader(in, name, defaults);
    std::vector<Interval> rows;
    Interval row;
    while (reader.Next(row)) {
        rows.push_back(row);
    }
    problems = reader.Problems();
    return rows;
}

} // namespace tavik::planning
