// The planner engine at the sizes planners of large groups work with, beside
// the O(N) recurrence B(n) = A B(n-1) / (n + A B(n-1)) that queueing
// libraries use; and the exact overflow chain, small and at its bound.
#include "tavik/planner.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

using namespace tavik::planner;

// Starts from B(0) = 1 and applies the step n times, one multiply, add and divide each, in the
// type the caller picks. For example, with a = 1, k = 1 gives 1 / (1 + 1) = 0.5 and k = 2 gives
// 0.5 / (2 + 0.5) = 0.2. For n of zero or less the loop never runs and 1 comes back.
template <class Real> Real Recurrence(long n, Real a) {
    Real b = 1;
    for (long k = 1; k <= n; ++k) {
        b = a * b / (k + a * b);
    }
    return b;
}

// Both arguments are 1e6, so this matches BlockingMillionRecurrence whichever argument is the
// channel count, and the two timings set the engine against the million-step loop.
void BlockingMillion(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangB(1e6, 1e6));
    }
}
// Instantiated with double, so this is the plain double loop at one million steps.
void BlockingMillionRecurrence(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(Recurrence<double>(1'000'000, 1e6));
    }
}
// Has no recurrence counterpart; set beside BlockingMillion, it shows how the engine's cost grows
// with a tenfold size.
void BlockingTenMillion(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangB(1e7, 1e7));
    }
}
// One argument is not a whole number, which the recurrence's integer steps cannot take.
void BlockingFractional(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangB(32.4, 30));
    }
}
// The searches run in both directions at the same 1e6 size and 0.01 target, so they can be set
// beside the single blocking call.
void ChannelsMillion(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangBChannels(1e6, 0.01));
    }
}
void TrafficMillion(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangBTraffic(1e6, 0.01));
    }
}
void RetryChannels(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ExtendedErlangB(1e4, 9.9e3, 0.6));
    }
}
// The targets are built once, before the loop, so only the staffing search is timed.
void StaffingTenThousand(benchmark::State& s) {
    StaffingTargets targets;
    targets.serviceLevel = 0.8;
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangCAgents(1e4, 180, 20, targets));
    }
}
// Takes the same 1e4 and 9900 pair as ErlangCTenThousand, plus a 300, so the two timings show what
// the extra figure costs.
void ErlangATenThousand(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangA(1e4, 9900, 180, 300, 20));
    }
}
void ErlangCTenThousand(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangC(1e4, 9900, 180, 20));
    }
}
// As in StaffingTenThousand, the targets are built outside the loop, and the only target set is
// the 0.8 service level.
void ErlangAStaffingTenThousand(benchmark::State& s) {
    AbandonTargets targets;
    targets.serviceLevel = 0.8;
    for (auto _ : s) {
        benchmark::DoNotOptimize(ErlangAAgents(1e4, 180, 300, 20, targets));
    }
}
// Two parcels' overflow to 11 channels: their moments, the equivalent random
// group and its loss, as a planner asks for it.
void EquivalentRandomLoss(benchmark::State& s) {
    // The moments are recomputed inside the loop, so each iteration times both the overflow
    // moments and the loss. The casts are needed because OverflowLoss is given doubles.
    const OverflowParcel parcels[] = {{10, 8}, {14, 12}};
    for (auto _ : s) {
        const OverflowMoments m = Overflow(parcels);
        benchmark::DoNotOptimize(OverflowLoss(static_cast<double>(m.mean),
                                              static_cast<double>(m.variance), 11,
                                              OverflowMethod::EquivalentRandom));
    }
}
void EquivalentRandomThousands(benchmark::State& s) {
    // The moments are computed once, outside the loop, so only the equivalent random fit is timed.
    const OverflowMoments m = Overflow(2000, 2100);
    for (auto _ : s) {
        benchmark::DoNotOptimize(
            EquivalentRandom(static_cast<double>(m.mean), static_cast<double>(m.variance)));
    }
}
void OverflowChannelsByMethod(benchmark::State& s) {
    // The method reaches this function as the integer from each Arg in the registration below.
    // Each Arg is its own run, so the three methods are timed on the same mean, variance and 0.01
    // target.
    const auto method = static_cast<OverflowMethod>(s.range(0));
    for (auto _ : s) {
        benchmark::DoNotOptimize(OverflowChannels(2.3798, 5.2442, 0.01, method));
    }
}
void OfferedAtSaturation(benchmark::State& s) {
    for (auto _ : s) {
        // The carried traffic is 99 on 100 channels, the case the name calls saturation.
        benchmark::DoNotOptimize(OfferedFromCarried(100, 99));
    }
}
void OfferedMillion(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(OfferedFromCarried(1e6, 999000));
    }
}
// 8 E on 10 channels and 12 E on 14 overflowing to 11: 1980 states.
void ExactOverflowExample(benchmark::State& s) {
    // The vector is built outside the loop, so its allocation is not timed.
    const std::vector<OverflowParcel> parcels = {{10, 8}, {14, 12}};
    for (auto _ : s) {
        benchmark::DoNotOptimize(ExactOverflow(parcels, 11));
    }
}
void ExactOverflowChannelsExample(benchmark::State& s) {
    const std::vector<OverflowParcel> parcels = {{10, 8}, {14, 12}};
    for (auto _ : s) {
        // Searches the channel count for a 0.01 loss over the same two parcels as
        // ExactOverflowExample. Each step of the search may need an exact chain like the one
        // above.
        benchmark::DoNotOptimize(ExactOverflowChannelsFor(parcels, 0.01));
    }
}
// Near the state bound: 37 * 41 * 47 * 28 = 1996372 states. Run it alone under
// /usr/bin/time -v for its peak memory.
void ExactOverflowLargest(benchmark::State& s) {
    // The state count is the product of each parcel's channels plus one and the overflow channels
    // plus one: 37, 41, 47 and 28. The 1980 of the small example comes the same way: 11 * 15 * 12.
    const std::vector<OverflowParcel> parcels = {{36, 30}, {40, 35}, {46, 40}};
    for (auto _ : s) {
        benchmark::DoNotOptimize(ExactOverflow(parcels, 27));
    }
}
void EngsetThousand(benchmark::State& s) {
    for (auto _ : s) {
        benchmark::DoNotOptimize(Engset(5000, 1000, 990));
    }
}

BENCHMARK(BlockingMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlockingMillionRecurrence)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlockingTenMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(BlockingFractional)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChannelsMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(TrafficMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(RetryChannels)->Unit(benchmark::kMicrosecond);
BENCHMARK(StaffingTenThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(ErlangCTenThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(ErlangATenThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(ErlangAStaffingTenThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(EngsetThousand)->Unit(benchmark::kMicrosecond);
BENCHMARK(EquivalentRandomLoss)->Unit(benchmark::kMicrosecond);
BENCHMARK(EquivalentRandomThousands)->Unit(benchmark::kMicrosecond);
BENCHMARK(OverflowChannelsByMethod)
    ->Arg(static_cast<int>(OverflowMethod::EquivalentRandom))
    ->Arg(static_cast<int>(OverflowMethod::Rapp))
    ->Arg(static_cast<int>(OverflowMethod::Hayward))
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(OfferedAtSaturation)->Unit(benchmark::kMicrosecond);
BENCHMARK(OfferedMillion)->Unit(benchmark::kMicrosecond);
BENCHMARK(ExactOverflowExample)->Unit(benchmark::kMillisecond);
BENCHMARK(ExactOverflowChannelsExample)->Unit(benchmark::kMillisecond);
// A single iteration, because this run is sized near the state bound.
BENCHMARK(ExactOverflowLargest)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

// Runs every registered benchmark, or those chosen with --benchmark_filter.
BENCHMARK_MAIN();
