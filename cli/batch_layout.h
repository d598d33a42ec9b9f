// The output of an interval batch row by row, in text columns, CSV or a JSON
// object whose array of intervals is written as the rows come, then the
// totals per queue and for the file.
#pragma once

#include "tavik/planning/intervals.h"

#include <cstddef>
#include <string>
#include <unordered_map>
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

// One queue's totals, or the file's.
struct QueueTotal {
    double calls = 0, fte = 0, peak = 0;
    std::string peakInterval;
    double levelCalls = 0, level = 0, asaCalls = 0, asa = 0; // calls-weighted sums
};

class BatchTotals {
public:
    explicit BatchTotals(bool byQueue) : byQueue_(byQueue) {}
    void Add(const tavik::planning::Interval& row, const tavik::planning::StaffedInterval& s);

    QueueTotal file;
    std::vector<std::pair<std::string, QueueTotal>> queues; // in the order they come

private:
    bool byQueue_;
    std::unordered_map<std::string, std::size_t> index_;
    // The agents of each interval over all queues, for the file's peak; no
    // more names than kNames are kept, a day has a few hundred.
    static constexpr std::size_t kNames = 100000;
    std::unordered_map<std::string, double> atInterval_;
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
    std::string Tail(const BatchTotals& totals) const;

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
