#include "tavik/planning/day_totals.h"

#include <cmath>

namespace tavik::planning {

namespace {

double Ratio(double sum, double weight) {
    return weight > 0 ? sum / weight : kNone;
}

} // namespace

double FteHours(const StaffedInterval& s) {
    return s.figures.scheduled * s.period / 3600;
}

double QueueTotal::ServiceLevel() const {
    return Ratio(level, levelCalls);
}

double QueueTotal::Asa() const {
    return Ratio(asa, asaCalls);
}

void DayTotals::Add(const Interval& row, const StaffedInterval& s) {
    const double agents = s.figures.count;
    const auto add = [&](QueueTotal& t, double peak) {
        t.calls += row.calls;
        t.fte += FteHours(s);
        if (peak > t.peak || t.peakInterval.empty()) {
            t.peak = peak;
            t.peakInterval = row.name;
        }
        const double level = static_cast<double>(s.figures.serviceLevel);
        const double asa = static_cast<double>(s.figures.asa);
        if (row.calls > 0 && !std::isnan(level)) {
            t.level += row.calls * level;
            t.levelCalls += row.calls;
        }
        if (row.calls > 0 && !std::isnan(asa)) {
            t.asa += row.calls * asa;
            t.asaCalls += row.calls;
        }
    };
    double together = agents; // the interval's agents over every queue
    if (byQueue_) {
        auto [at, added] = index_.try_emplace(row.queue, queues.size());
        if (added) {
            queues.emplace_back(row.queue, QueueTotal{});
        }
        add(queues[at->second].second, agents);
        const auto it = atInterval_.find(row.name);
        if (it != atInterval_.end()) {
            together = it->second += agents;
        } else if (atInterval_.size() < kNames) {
            atInterval_.emplace(row.name, agents);
        }
    }
    add(file, together);
}

} // namespace tavik::planning
