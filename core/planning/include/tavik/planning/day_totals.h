// The totals of a staffed day, per queue and for the file: the calls, the
// FTE hours scheduled, the peak of agents and its interval, and the
// calls-weighted service level and ASA, stationary and as the day unfolds,
// and the intervals whose dynamic service level is below their target.
// Both front ends show them.
#pragma once

#include "tavik/planning/interval_reader.h"
#include "tavik/planning/intervals.h"

#include <cstddef>
#include <optional>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavik::planning {

// The hours of the agents scheduled for the interval.
double FteHours(const StaffedInterval& s);

// One queue's totals, or the file's.
struct QueueTotal {
    double calls = 0, fte = 0, peak = 0;
    std::string peakInterval;                                // empty before any row
    double levelCalls = 0, level = 0, asaCalls = 0, asa = 0; // calls-weighted sums
    double dynamicLevelCalls = 0, dynamicLevel = 0, dynamicAsaCalls = 0, dynamicAsa = 0;
    std::size_t targeted = 0, below = 0; // rows with a service-level target, and below it

    // The calls-weighted means; none when no row with calls has the figure.
    double ServiceLevel() const;
    double Asa() const;
    double DynamicServiceLevel() const;
    double DynamicAsa() const;
    // The intervals below target; none when no row has a service-level target.
    double BelowTarget() const;
};

class DayTotals {
public:
    // byQueue: the file has a queue column; the file's peak is then that of
    // each interval's agents over every queue.
    explicit DayTotals(bool byQueue = false) : byQueue_(byQueue) {}
    // target: the row's service-level target, where it has one.
    void Add(const Interval& row, const StaffedInterval& s, std::optional<double> target = {});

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

} // namespace tavik::planning
