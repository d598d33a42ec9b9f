// The cells of an interval file's row: its columns by name, and each cell
// read within its column's bounds.
#pragma once

#include "tavik/planning/interval_reader.h"

#include <optional>
#include <string>
#include <vector>

namespace tavik::planning::detail {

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
extern const char* const kNames[kColumns][4];

IntervalFault Made(IntervalFault::Kind kind, int line = 0, std::string column = {},
                   std::string cell = {}, IntervalFault::Range range = IntervalFault::Range::Count);

// A row's cells by column, as the header placed them; empty past the row's end.
class RowCells {
public:
    RowCells(const std::vector<std::string>& cells, const std::vector<int>& at, int line,
             char separator)
        : cells_(cells), at_(at), line_(line), separator_(separator) {}

    const std::string& operator()(int c) const;
    int line() const { return line_; }
    char separator() const { return separator_; }

private:
    const std::vector<std::string>& cells_;
    const std::vector<int>& at_;
    int line_;
    char separator_;
};

// The row's cells into row, the batch's concurrency for rows without their
// own; the first fault of a bad row.
std::optional<IntervalFault> ReadRow(const RowCells& cells, const Concurrency& batch,
                                     Interval& row);

} // namespace tavik::planning::detail
