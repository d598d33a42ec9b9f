// The output of an interval batch row by row, in text columns, CSV or a JSON
// object whose array of intervals is written as the rows come, then the
// totals per queue and for the file; the columns as the planning core
// describes a day's figures.
#pragma once

#include "tavik/planning/day_figures.h"
#include "tavik/planning/day_stager.h"

#include <cstddef>
#include <string>
#include <vector>

namespace erlangb {

// What the check of the file learns for the layout: the day's shape and the
// widest texts of the text columns.
struct BatchShape {
    tavik::planning::DayShape day;
    bool minutes = false;     // a row has its own interval_minutes
    bool periodUnused = true; // every row has its own (or there is none)
    std::size_t name = 0, queue = 0, calls = 0, hold = 0, traffic = 0; // widest texts
    double mostTraffic = 0;
    void Widen(const tavik::planning::Interval& row, double period);
};

class BatchLayout {
public:
    enum Format { Text, Csv, JsonArray };
    BatchLayout(const BatchShape& shape, Format format);

    std::string Head(double period) const;
    // A row's output; the first row of a JSON array has no comma before it.
    // A row that could not be staffed has no figures, and says why in JSON.
    std::string Row(const tavik::planning::Interval& row, const tavik::planning::StaffedInterval& s,
                    bool first, const std::string& failure = {}) const;
    std::string Tail(const tavik::planning::DayTotals& totals) const;

private:
    BatchShape shape_;
    Format format_;
    std::vector<tavik::planning::DayColumn> columns_;
    std::vector<std::size_t> widths_; // of each column in text
};

} // namespace erlangb
