// A queue through a day as it unfolds: a day of 96 quarter-hours whose
// stationary plan peaks at about 500 agents (handling 300 s, 80 % in 20 s),
// evaluated from an empty start, without and with patience.
#include "tavik/planner/erlang_c.h"
#include "tavik/planner/transient.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

namespace {

using namespace tavik::planner;

struct Day {
    std::vector<DayInterval> intervals;
};

// Calls rise and fall as a smooth bell over the day, to about 1,450 calls a
// quarter-hour (480 E) at noon, each interval staffed on its own for 80 % in 20 s.
Day QuarterHours() {
    Day day;
    for (int i = 0; i < 96; ++i) {
        const double x = (i - 48) / 16.0;
        const double calls = std::round(20 + 1430 * std::exp(-x * x / 2));
        const double traffic = calls * 300 / 900;
        StaffingTargets targets;
        targets.serviceLevel = 0.8;
        const auto agents = ErlangCAgents(traffic, 300, 20, targets, 0).agents;
        day.intervals.push_back({calls, 900, agents});
    }
    return day;
}

void Evaluate(benchmark::State& state) {
    const Day day = QuarterHours();
    const QueueTimes times{.handlingTime = 300,
                           .patience = static_cast<double>(state.range(0)),
                           .answerTime = 20};
    for (auto _ : state) {
        QueueLaw law;
        double level = 0;
        for (const DayInterval& i : day.intervals) {
            level += Advance(times, i, law).serviceLevel;
        }
        benchmark::DoNotOptimize(level);
    }
}
BENCHMARK(Evaluate)->Arg(0)->Arg(600)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
