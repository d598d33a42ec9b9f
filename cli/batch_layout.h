// The output of an interval batch row by row, in text columns, CSV or a JSON
// object whose array of intervals is written as the rows come, then the
// totals per queue and for the file.
#pragma once

#include "tavik/planning/day_totals.h"
#include "tavik/planning/intervals.h"

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace erlangb {

// What the first pass learns of the file.
struct BatchShape {
    tavik::planning::IntervalColumns columns;
    bool patience = false;    // a row has a patience of its own
    bool minutes = false;     // a row has its own interval_minutes
    bool abandon = false;     // some rows are Erlang A
    bool answerTime = false;  // the batch has an answer time
    bool concurrency = false; // contacts at once are in play: the factor is shown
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
    struct Field {
        const char* header;
        const char* key;
        std::size_t width;
    };
    BatchShape shape_;
    Format format_;
    std::vector<Field> fields_;
};

} // namespace erlangb
