// The shipped engine against the word-for-word transcription on the searches
// a user can trigger from the window, and the same searches on the MPFR
// arithmetic (the ...Soft ones), which machines without the x87 unit use.
#include "literal_erlang.h"
#include "tavik/erlang.h"
#include "tavik/soft_erlang.h"

#include <benchmark/benchmark.h>

namespace {

using tavik::Extended;
using Literal = literal::Transcription;

// 0.05 and -0.1 as the fields read them, in the engine's carrier (long
// double, or Extended80 where that carries the values).
const Extended kLoss = tavik::literals::Exact<Extended>("0x1.999999999999999ap-5");
const Extended kNeverMet = -tavik::literals::Exact<Extended>("0x1.999999999999999ap-4");

template <class Search> void Run(benchmark::State& state, Search search) {
    for (auto _ : state) {
        try {
            benchmark::DoNotOptimize(search());
        } catch (const tavik::Error&) {
            // The never-met search ends in EOverflow; its cost is the point.
        }
    }
}

void ChannelsNeverMet(benchmark::State& s) {
    Run(s, [] { return tavik::FindChannelCount(5, kNeverMet); });
}
void ChannelsNeverMetLiteral(benchmark::State& s) {
    Run(s, [] { return Literal::FindChannelCount(5, kNeverMet); });
}
void ChannelsNeverMetSoft(benchmark::State& s) {
    Run(s, [] { return tavik::soft::FindChannelCount(5, kNeverMet); });
}
void Channels1400(benchmark::State& s) {
    Run(s, [] { return tavik::FindChannelCount(1400, kLoss); });
}
void Channels1400Soft(benchmark::State& s) {
    Run(s, [] { return tavik::soft::FindChannelCount(1400, kLoss); });
}
void Channels1400Literal(benchmark::State& s) {
    Run(s, [] { return Literal::FindChannelCount(1400, kLoss); });
}
void Traffic1474(benchmark::State& s) {
    Run(s, [] { return tavik::FindOfferedTraffic(1474, kLoss); });
}
void Traffic1474Soft(benchmark::State& s) {
    Run(s, [] { return tavik::soft::FindOfferedTraffic(1474, kLoss); });
}
void Traffic1474Literal(benchmark::State& s) {
    Run(s, [] { return *Literal::FindOfferedTraffic(1474, kLoss); });
}
void Traffic1474Precise(benchmark::State& s) {
    Run(s, [] { return tavik::FindOfferedTrafficPrecise(1474, kLoss); });
}

BENCHMARK(ChannelsNeverMet)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChannelsNeverMetSoft)->Unit(benchmark::kMicrosecond);
BENCHMARK(ChannelsNeverMetLiteral)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Channels1400)->Unit(benchmark::kMicrosecond);
BENCHMARK(Channels1400Soft)->Unit(benchmark::kMicrosecond);
BENCHMARK(Channels1400Literal)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(Traffic1474)->Unit(benchmark::kMicrosecond);
BENCHMARK(Traffic1474Soft)->Unit(benchmark::kMicrosecond);
BENCHMARK(Traffic1474Literal)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(Traffic1474Precise)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
