/*
 * Carries each queue's law from one open interval of the day to the next, filling each row's
 * dynamic figures from its calls and staffed agents. A law is kept by queue name from the queue's
 * first open row until a closed row or a failed step removes it.
 */
#include "tavik/planning/day_dynamic.h"

#include "tavik/planner/transient.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <unordered_map>

namespace tavik::planning {

struct DayUnfolding::Laws {
    // Only the queues whose sequence is running; as many as the day's
    // queues at most, which the stager bounds.
    std::unordered_map<std::string, planner::QueueLaw> running;
};

namespace {

planner::QueueTimes TimesOf(const Question& base, const Interval& row) {
    planner::QueueTimes t;
    // Concurrency shortens the handling time per contact: hold 300 with factor 2 gives 150.
    t.handlingTime = row.hold / row.factor;
    // A NaN patience in the row falls back to the question's only for Erlang A; otherwise the
    // QueueTimes default stays.
    if (!std::isnan(row.patience)) {
        t.patience = row.patience;
    } else if (base.model == Model::ErlangA) {
        t.patience = base.patience;
    }
    t.answerTime = row.answerTime.value_or(base.answerTime.value_or(0));
    return t;
}

} // namespace

DayUnfolding::DayUnfolding(DayStart start) : start_(start), laws_(std::make_unique<Laws>()) {}
DayUnfolding::~DayUnfolding() = default;
DayUnfolding::DayUnfolding(DayUnfolding&&) noexcept = default;
DayUnfolding& DayUnfolding::operator=(DayUnfolding&&) noexcept = default;

void DayUnfolding::End(const std::string& queue) {
    laws_->running.erase(queue);
}

void DayUnfolding::Advance(const Question& base, const Interval& row, StaffedInterval& s) {
    s.dynamic = {};
    if (!row.open) {
        End(row.queue);
        return;
    }
    const planner::QueueTimes times = TimesOf(base, row);
    const planner::DayInterval interval{row.calls, s.period,
                                        static_cast<std::int64_t>(s.figures.count)};
    auto at = laws_->running.find(row.queue);
    // A queue's first open row, or its first after the queue ended, starts from a default law, or
    // from the steady law of this interval when the day starts steady.
    if (at == laws_->running.end()) {
        planner::QueueLaw law;
        if (start_ == DayStart::Steady) {
            law = planner::SteadyLaw(times, interval);
        }
        at = laws_->running.emplace(row.queue, std::move(law)).first;
    }
    planner::DynamicFigures f;
    try {
        f = planner::Advance(times, interval, at->second);
    } catch (...) {
        // A failed step drops the law, so the queue starts afresh on its next open row.
        laws_->running.erase(at);
        throw;
    }
    s.dynamic.serviceLevel = f.serviceLevel;
    s.dynamic.waitProbability = f.waitProbability;
    s.dynamic.asa = f.asa;
    s.dynamic.abandon =
        times.patience > 0 && std::isfinite(times.patience) ? f.abandonProbability : kNone;
    s.dynamic.occupancy = f.occupancy;
    s.dynamic.queueAtEnd = f.queueAtEnd;
}

} // namespace tavik::planning
