/*
 * Sums staffed rows into per-queue and whole-file totals. DayTotals::Add folds each row into the
 * QueueTotal for its queue, when totals are by queue, and into file. Averages are kept as
 * call-weighted sums with their weights, and the accessors divide only when some calls were
 * weighed, giving kNone otherwise.
 */
#include "tavik/planning/day_totals.h"

#include <cmath>

namespace tavik::planning {

namespace {

// A zero weight gives kNone instead of the NaN of 0 / 0.
double Ratio(double sum, double weight) {
    return weight > 0 ? sum / weight : kNone;
}

} // namespace

double FteHours(const StaffedInterval& s) {
    // Scheduled agents times the row's seconds, in hours: 12 agents over 900 s give 3 FTE hours.
    return s.figures.scheduled * s.period / 3600;
}

double QueueTotal::ServiceLevel() const {
    return Ratio(level, levelCalls);
}

double QueueTotal::Asa() const {
    return Ratio(asa, asaCalls);
}

double QueueTotal::DynamicServiceLevel() const {
    return Ratio(dynamicLevel, dynamicLevelCalls);
}

double QueueTotal::DynamicAsa() const {
    return Ratio(dynamicAsa, dynamicAsaCalls);
}

// kNone when no row had a target, else the count of rows below it.
double QueueTotal::BelowTarget() const {
    return targeted > 0 ? static_cast<double>(below) : kNone;
}

namespace {

// Rows with no calls or a NaN figure add nothing: 100 calls at 0.8 and 300 calls at 0.9 give 350 /
// 400 = 0.875.
void Weigh(double calls, double value, double& sum, double& weight) {
    if (calls > 0 && !std::isnan(value)) {
        sum += calls * value;
        weight += calls;
    }
}

} // namespace

void DayTotals::Add(const Interval& row, const StaffedInterval& s, std::optional<double> target) {
    const double agents = s.figures.count;
    const auto add = [&](QueueTotal& t, double peak) {
        t.calls += row.calls;
        t.fte += FteHours(s);
        if (peak > t.peak || t.peakInterval.empty()) {
            t.peak = peak;
            t.peakInterval = row.name;
        }
        Weigh(row.calls, static_cast<double>(s.figures.serviceLevel), t.level, t.levelCalls);
        Weigh(row.calls, static_cast<double>(s.figures.asa), t.asa, t.asaCalls);
        Weigh(row.calls, s.dynamic.serviceLevel, t.dynamicLevel, t.dynamicLevelCalls);
        Weigh(row.calls, s.dynamic.asa, t.dynamicAsa, t.dynamicAsaCalls);
        // The below-target count uses the dynamic service level, and only for rows with a target
        // and calls.
        if (target && row.calls > 0 && !std::isnan(s.dynamic.serviceLevel)) {
            ++t.targeted;
            t.below += s.dynamic.serviceLevel < *target ? 1 : 0;
        }
    };
    // For the file, the peak is the agents summed over every queue in the same interval name. Once
    // kNames names are tracked, a new name counts only its own row's agents.
    double together = agents; // the interval's agents over every queue
    if (byQueue_) {
        // index_ maps a queue to its slot in queues, which stay in order of first appearance.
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
