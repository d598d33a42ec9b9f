/*
 * Reads one data row of an interval file into an Interval. RowCells finds each column's cell by
 * the positions the header gave, and ReadRow passes the row through three stages: every numeric
 * cell against its bounds in a fixed order, then the few values allowed for minutes and the open
 * flag, then the concurrency factor. Each stage returns the first fault as an IntervalFault built
 * by Made and skips the rest, so a bad row reports a single problem. The minutes, open flag,
 * patience and factor pass through Optionals during the row and are stored afterwards in the form
 * Interval keeps.
 */
#include "interval_cells.h"

#include "cells.h"
#include "tavik/planning/bounds.h"
#include "tavik/planning/text.h"

namespace tavik::planning::detail {

// Rows follow the Column enum's order. The first name is the one messages use, and each list ends
// at nullptr, so a row holds at most three names a header may use for the column.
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

// Fields not passed here keep IntervalFault's defaults; callers set rule, names or counts
// afterwards where a message needs them.
IntervalFault Made(IntervalFault::Kind kind, int line, std::string column, std::string cell,
                   IntervalFault::Range range) {
    IntervalFault f;
    f.kind = kind;
    f.line = line;
    f.column = std::move(column);
    f.cell = std::move(cell);
    f.range = range;
    return f;
}

const std::string& RowCells::operator()(int c) const {
    static const std::string kEmpty;
    // at_ is -1 for a column the header lacks, and a row shorter than the header has no cell at
    // that index; both read as the shared empty string.
    return at_[c] >= 0 && static_cast<std::size_t>(at_[c]) < cells_.size() ? cells_[at_[c]]
                                                                           : kEmpty;
}

namespace {

using Kind = IntervalFault::Kind;
using Range = IntervalFault::Range;
using Fault = std::optional<IntervalFault>;

// The cells that are only read in a row, not kept as they are.
struct Optionals {
    std::optional<double> minutes, open, patience, factor;
};

// A number in its range, else the fault; empty cells are the caller's.
Fault Number(const RowCells& cells, int c, double lo, bool loOpen, double hi, bool hiOpen,
             Range what, double& v) {
    const std::string& t = cells(c);
    const std::optional<double> read = NumberCell(t, cells.separator());
    // The text is parsed first but tested for emptiness first, so a blank cell is Missing rather
    // than NotANumber.
    if (t.empty()) {
        return Made(Kind::Missing, cells.line(), kNames[c][0]);
    }
    if (!read) {
        return Made(Kind::NotANumber, cells.line(), kNames[c][0], t);
    }
    // The bounds are written as negated comparisons so that a NaN fails them. For hold, with the
    // lower bound open, 0 is OutOfRange and 0.5 passes.
    if ((loOpen ? !(*read > lo) : !(*read >= lo)) || (hiOpen ? !(*read < hi) : !(*read <= hi))) {
        return Made(Kind::OutOfRange, cells.line(), kNames[c][0], t, what);
    }
    v = *read;
    return std::nullopt;
}

// The same for a cell that may be empty: none then.
Fault Optional(const RowCells& cells, int c, double lo, bool loOpen, double hi, bool hiOpen,
               Range what, std::optional<double>& v) {
    // An empty cell clears v, so nothing is left over from an earlier value.
    if (cells(c).empty()) {
        v.reset();
        return std::nullopt;
    }
    double read = 0;
    Fault f = Number(cells, c, lo, loOpen, hi, hiOpen, what, read);
    if (!f) {
        v = read;
    }
    return f;
}

// Every number cell within its bounds, in the columns' order: the first fault.
Fault Numbers(const RowCells& cells, Interval& row, Optionals& o) {
    // Calls and hold must be present; the other columns may be empty. The first fault in this
    // order is returned and later cells are not read.
    Fault f = Number(cells, kCalls, 0, false, kMaxCalls, false, Range::Count, row.calls);
    if (!f) {
        f = Number(cells, kHold, 0, true, kMaxSeconds, false, Range::PositiveTime, row.hold);
    }
    if (!f) {
        // Here minutes only has to lie within 15 to 60; Choices then allows only 15, 30 or 60.
        f = Optional(cells, kMinutes, 15, false, 60, false, Range::Minutes, o.minutes);
    }
    if (!f) {
        f = Optional(cells, kPatience, 0, true, kMaxSeconds, false, Range::PositiveTime,
                     o.patience);
    }
    if (!f) {
        f = Optional(cells, kOpen, 0, false, 1, false, Range::Open, o.open);
    }
    if (!f) {
        f = Optional(cells, kLevel, 0, true, 1, true, Range::Share, row.serviceLevel);
    }
    if (!f) {
        f = Optional(cells, kAnswer, 0, false, kMaxSeconds, false, Range::Time, row.answerTime);
    }
    if (!f) {
        f = Optional(cells, kAsa, 0, true, kMaxSeconds, false, Range::PositiveTime, row.asa);
    }
    if (!f) {
        f = Optional(cells, kConcurrency, 1, false, kMostConcurrency, false, Range::Contacts,
                     row.concurrency);
    }
    if (!f) {
        f = Optional(cells, kFactor, 1, false, kMostConcurrency, false, Range::Factor, o.factor);
    }
    return f;
}

// The minutes and the open flag take only a few values of their range.
Fault Choices(const RowCells& cells, const Optionals& o) {
    const std::optional<double>& minutes = o.minutes;
    // A cell of 45 passes the range in Numbers but is refused here.
    if (minutes && *minutes != 15 && *minutes != 30 && *minutes != 60) {
        return Made(Kind::OutOfRange, cells.line(), kNames[kMinutes][0], cells(kMinutes),
                    Range::Minutes);
    }
    // Likewise, an open cell of 0.5 lies within 0 to 1 but is neither value.
    if (o.open && *o.open != 0 && *o.open != 1) {
        return Made(Kind::OutOfRange, cells.line(), kNames[kOpen][0], cells(kOpen), Range::Open);
    }
    return std::nullopt;
}

// The row's concurrency factor, else the fault with the rule it breaks.
Fault Factor(const RowCells& cells, const Concurrency& batch, const std::optional<double>& factor,
             Interval& row) {
    try {
        // A row's own count takes the row's own factor or its usual one;
        // the batch's factor is for the batch's count.
        Concurrency c = batch;
        // A row with its own concurrency drops the batch's factor, and the row's factor cell, when
        // present, overrides either one.
        if (row.concurrency) {
            c = {row.concurrency, std::nullopt};
        }
        if (factor) {
            c.factor = factor;
        }
        row.factor = ConcurrencyFactor(c);
    } catch (const ConcurrencyError& e) {
        // The factor column is blamed only when the row gave a factor and the broken rule is the
        // factor's range; otherwise the concurrency column is named. Its cell text is quoted only
        // when the row has a cell of its own, and an empty cell leaves Why to show the detail
        // alone.
        const bool ownFactor = factor && e.rule() == ConcurrencyRule::FactorRange;
        const int c = ownFactor ? kFactor : kConcurrency;
        IntervalFault f = Made(Kind::Concurrency, cells.line(), kNames[c][0],
                               ownFactor || row.concurrency ? cells(c) : std::string());
        f.rule = e.rule();
        f.value = e.value();
        f.limit = e.limit();
        f.detail = e.what();
        return f;
    }
    return std::nullopt;
}

} // namespace

Fault ReadRow(const RowCells& cells, const Concurrency& batch, Interval& row) {
    // The caller reuses one Interval for every row, so clearing it keeps the values of an earlier
    // row from leaking into this one.
    row = Interval{};
    row.line = cells.line();
    row.name = ToUtf8(cells(kInterval));
    row.queue = ToUtf8(cells(kQueue));
    // The name and queue are copied first so the row carries them even when this returns a fault.
    if (row.name.empty()) {
        return Made(Kind::Missing, cells.line(), "interval");
    }
    Optionals o;
    Fault f = Numbers(cells, row, o);
    if (!f) {
        f = Choices(cells, o);
    }
    if (f) {
        return f;
    }
    // Minutes of 0 mean the row has none of its own, and CheckTogether then uses the batch's
    // period.
    row.minutes = o.minutes ? static_cast<int>(*o.minutes) : 0;
    // A row without an open cell counts as open.
    row.open = !o.open || *o.open == 1;
    // A row without patience keeps kNone, which later checks test with isnan.
    row.patience = o.patience.value_or(kNone);
    return Factor(cells, batch, o.factor, row);
}

} // namespace tavik::planning::detail
