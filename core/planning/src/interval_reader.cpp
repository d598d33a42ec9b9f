#include "tavik/planning/interval_reader.h"

#include "cells.h"
#include "csv_records.h"
#include "tavik/planner/errors.h"
#include "tavik/planning/text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavik::planning {

namespace {

enum Column {
    kInterval,
    kCalls,
    kHold,
    kMinutes,
    kQueue,
    kPatience,
    kOpen,
    kLevel,
    kAnswer,
    kAsa,
    kConcurrency,
    kFactor
};
constexpr int kColumns = 12;

// Each column's name, as messages give it, and the names read as it.
const char* const kNames[kColumns][4] = {
    {"interval", "start", "time", nullptr},
    {"calls", "volume", "offered", nullptr},
    {"hold", "aht", "handle_time", nullptr},
    {"interval_minutes", nullptr},
    {"queue", nullptr},
    {"patience", nullptr},
    {"open", nullptr},
    {"service_level", nullptr},
    {"answer_time", nullptr},
    {"asa", nullptr},
    {"concurrency", nullptr},
    {"concurrency_factor", nullptr},
};

// "Handle Time" as "handle_time".
std::string Key(const std::string& cell) {
    std::string key;
    for (unsigned char c : cell) {
        key += c == ' ' || c == '-' ? '_' : static_cast<char>(std::tolower(c));
    }
    return key;
}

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

} // namespace

IntervalReader::IntervalReader(std::istream& in, std::string name, IntervalDefaults defaults)
    : records_(std::make_unique<detail::CsvRecords>(in)), name_(std::move(name)),
      defaults_(defaults), at_(kColumns, -1),
      faults_(std::make_unique<detail::RowFaults>(name_, kShown)) {
    ReadHeader();
}

IntervalReader::~IntervalReader() = default;

void IntervalReader::Fault(int line, const char* column, const std::string& why) {
    faults_->Add(line, column, why);
}

std::size_t IntervalReader::badRows() const {
    return faults_->count();
}

void IntervalReader::ReadHeader() {
    if (!records_->Next(cells_)) {
        faults_->AddFile("no header row");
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
        if (at_[c] >= 0) {
            Fault(line, kNames[c][0], QuotedCell(cells_[i]) + " names the column a second time");
        }
        at_[c] = static_cast<int>(i);
    }
    for (int c = kInterval; c <= kHold; ++c) {
        if (at_[c] < 0) {
            Fault(line, kNames[c][0],
                  std::string("not in the header (read as ") + kNames[c][0] + ", " + kNames[c][1] +
                      " or " + kNames[c][2] + ")");
        }
    }
    done_ = faults_->count() > 0;
    columns_ = {at_[kMinutes] >= 0,  at_[kQueue] >= 0,
                at_[kPatience] >= 0, at_[kOpen] >= 0,
                at_[kLevel] >= 0,    at_[kAnswer] >= 0,
                at_[kAsa] >= 0,      at_[kConcurrency] >= 0 || at_[kFactor] >= 0};
}

std::vector<std::string> IntervalReader::Problems() const {
    return faults_->Problems();
}

bool IntervalReader::Next(Interval& row) {
    while (!done_ && records_->Next(cells_)) {
        if (Check(row)) {
            return true;
        }
    }
    done_ = true;
    return false;
}

namespace {

std::string Shortest(double v) {
    char buf[32];
    return std::string(buf, std::to_chars(buf, buf + sizeof buf, v).ptr);
}

} // namespace

// The row's cells into row; false, with the first fault kept, for a bad row.
bool IntervalReader::Check(Interval& row) {
    const int line = records_->line();
    const char separator = records_->separator();
    static const std::string kEmpty;
    const auto cell = [&](int c) -> const std::string& {
        return at_[c] >= 0 && static_cast<std::size_t>(at_[c]) < cells_.size() ? cells_[at_[c]]
                                                                               : kEmpty;
    };
    const auto column = [&](std::size_t i) {
        for (int c = 0; c < kColumns; ++c) {
            if (at_[c] == static_cast<int>(i)) {
                return kNames[c][0];
            }
        }
        return "?";
    };
    if (records_->unclosedQuote()) {
        Fault(line, column(records_->unclosedCell()),
              "a quote is not closed by the end of the file");
        return false;
    }
    if (cells_.size() > width_) {
        Fault(line, column(width_ - 1),
              std::to_string(cells_.size()) + " cells for a header of " + std::to_string(width_) +
                  (separator == ',' ? " (a decimal comma needs ';' between cells)" : ""));
        return false;
    }
    // A number in its range, else the fault; empty cells are the caller's.
    const auto number = [&](int c, double lo, bool loOpen, double hi, bool hiOpen, const char* what,
                            double& v) {
        const std::string& t = cell(c);
        const std::optional<double> read = detail::NumberCell(t, separator);
        if (t.empty()) {
            Fault(line, kNames[c][0], "missing");
        } else if (!read) {
            Fault(line, kNames[c][0], QuotedCell(t) + " is not a valid floating point value");
        } else if ((loOpen ? !(*read > lo) : !(*read >= lo)) ||
                   (hiOpen ? !(*read < hi) : !(*read <= hi))) {
            Fault(line, kNames[c][0], QuotedCell(t) + " is not " + what);
        } else {
            v = *read;
            return true;
        }
        return false;
    };
    const auto optional = [&](int c, double lo, bool loOpen, double hi, bool hiOpen,
                              const char* what, std::optional<double>& v) {
        double read = 0;
        if (cell(c).empty()) {
            v.reset();
            return true;
        }
        if (!number(c, lo, loOpen, hi, hiOpen, what, read)) {
            return false;
        }
        v = read;
        return true;
    };
    row = Interval{};
    row.line = line;
    row.name = ToUtf8(cell(kInterval));
    row.queue = ToUtf8(cell(kQueue));
    if (row.name.empty()) {
        Fault(line, "interval", "missing");
        return false;
    }
    std::optional<double> minutes, open, patience, factor;
    if (!number(kCalls, 0, false, 1e12, false, "a count from 0 to 10^12", row.calls) ||
        !number(kHold, 0, true, 1e7, false, "a time above 0 and up to 10^7 seconds", row.hold) ||
        !optional(kMinutes, 15, false, 60, false, "15, 30 or 60 minutes", minutes) ||
        !optional(kPatience, 0, true, 1e7, false, "a time above 0 and up to 10^7 seconds",
                  patience) ||
        !optional(kOpen, 0, false, 1, false, "0 (closed) or 1 (open)", open) ||
        !optional(kLevel, 0, true, 1, true, "a share between 0 and 1", row.serviceLevel) ||
        !optional(kAnswer, 0, false, 1e7, false, "a time from 0 to 10^7 seconds", row.answerTime) ||
        !optional(kAsa, 0, true, 1e7, false, "a time above 0 and up to 10^7 seconds", row.asa) ||
        !optional(kConcurrency, 1, false, kMostConcurrency, false,
                  "a whole count of contacts at once from 1 to 100", row.concurrency) ||
        !optional(kFactor, 1, false, kMostConcurrency, false, "a factor from 1 to 100", factor)) {
        return false;
    }
    if (minutes && *minutes != 15 && *minutes != 30 && *minutes != 60) {
        Fault(line, kNames[kMinutes][0],
              QuotedCell(cell(kMinutes)) + " is not 15, 30 or 60 minutes");
        return false;
    }
    if (open && *open != 0 && *open != 1) {
        Fault(line, kNames[kOpen][0], QuotedCell(cell(kOpen)) + " is not 0 (closed) or 1 (open)");
        return false;
    }
    row.minutes = minutes ? static_cast<int>(*minutes) : 0;
    row.open = !open || *open == 1;
    row.patience = patience.value_or(kNone);
    try {
        // A row's own count takes the row's own factor or its usual one;
        // the batch's factor is for the batch's count.
        Concurrency c = defaults_.concurrency;
        if (row.concurrency) {
            c = {row.concurrency, std::nullopt};
        }
        if (factor) {
            c.factor = factor;
        }
        row.factor = ConcurrencyFactor(c);
    } catch (const ConcurrencyError& e) {
        const bool ownFactor = factor && e.rule() == ConcurrencyRule::FactorRange;
        const int c = ownFactor ? kFactor : kConcurrency;
        Fault(line, kNames[c][0],
              ownFactor || row.concurrency ? QuotedCell(cell(c)) + ": " + e.what() : e.what());
        return false;
    }
    return CheckTogether(row, cell(kCalls));
}

// What a row's cells must meet together: a traffic within the models, a
// target, an answer time for a service level, a patience the model takes.
bool IntervalReader::CheckTogether(const Interval& row, const std::string& calls) {
    const double period = row.minutes ? row.minutes * 60.0 : defaults_.period;
    const double hold = row.hold / row.factor; // the agent's share of each contact
    const double traffic = row.calls * hold / period;
    if (traffic > planner::kMaxSize) {
        Fault(row.line, "calls",
              QuotedCell(calls) + " calls of " + Shortest(hold) + " s in " + Shortest(period) +
                  " s are " + Shortest(traffic) + " erlangs, more than the 10^8 a queue takes");
        return false;
    }
    if (!row.open || !(traffic > 0)) {
        return true; // nobody staffed: no target to meet
    }
    const bool level = row.serviceLevel || defaults_.serviceLevel;
    if (!level && !row.asa && !defaults_.otherTarget) {
        Fault(row.line, columns_.asa && !columns_.serviceLevel ? "asa" : "service_level",
              "no target for the row: a cell service_level or asa, or a target for the batch");
        return false;
    }
    if (level && !row.answerTime && !defaults_.answerTime) {
        Fault(row.line, "answer_time",
              "a service-level target needs an answer time: a cell, or one for the batch");
        return false;
    }
    const double ratio = row.patience / hold;
    if (!std::isnan(row.patience) && !(ratio >= 1e-4 && ratio <= 1e10)) {
        Fault(row.line, "patience",
              "the patience must be from 0.0001 to 10000000000 handling times");
        return false;
    }
    return true;
}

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
