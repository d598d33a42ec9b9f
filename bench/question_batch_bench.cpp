// erlangb COMMAND --batch over 10,000 questions in one process: 1,000 rows
// each of ten kinds (channels by Erlang B, Extended Erlang B and Engset,
// traffic, blocking, a table's cells, agents and queue by Erlang C,
// patience, offered, overflow), from 1 to 5,000 erlangs, each file read
// from memory as stdin is, checked, answered on both cores and written as
// CSV. The CPU time is the process's, both threads; on a machine shared
// with other work the real time is the one that varies. Erlang A staffing,
// a search over far costlier figures, is measured apart.
#include "erlangb.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Batch {
    std::vector<std::string> args;
    std::string text;
};

constexpr int kRows = 1000;

// Traffics spread over the sizes planners meet, 1 to 5,000 erlangs.
double Traffic(std::mt19937& random) {
    return std::exp(std::uniform_real_distribution<double>(0, std::log(5000.0))(random));
}

// kRows rows of a header and a row maker.
template <class Row> Batch Make(std::vector<std::string> args, const char* header, Row row) {
    std::mt19937 random(7);
    std::ostringstream text;
    text << header << '\n';
    for (int i = 0; i < kRows; ++i) {
        row(text, Traffic(random), i);
        text << '\n';
    }
    args.insert(args.begin() + 1, {"--batch", "-", "--csv"});
    return {args, text.str()};
}

std::vector<Batch> Mix() {
    using S = std::ostringstream;
    const auto whole = [](double a) { return static_cast<int>(a) + 1; };
    return {
        Make({"channels"}, "traffic,loss",
             [](S& s, double a, int i) { s << a << ',' << (i % 2 ? 0.01 : 0.001); }),
        Make({"channels"}, "traffic,retry", [](S& s, double a, int) { s << a << ",0.5"; }),
        Make({"channels"}, "traffic,sources",
             [&](S& s, double a, int) { s << a << ',' << whole(a * 4); }),
        Make({"traffic"}, "channels,loss",
             [&](S& s, double a, int i) { s << whole(a) << ',' << (i % 2 ? 0.02 : 0.005); }),
        Make({"blocking"}, "channels,traffic",
             [&](S& s, double a, int) { s << whole(a * 1.1) << ',' << a; }),
        Make({"table"}, "channels,loss", [&](S& s, double a, int) { s << whole(a) << ",0.01"; }),
        Make({"agents", "--answer-time", "20"}, "traffic,hold,service-level,asa",
             [](S& s, double a, int i) { s << a << ",180," << (i % 2 ? "0.8," : ",20"); }),
        Make({"queue", "--answer-time", "20"}, "agents,traffic,hold",
             [&](S& s, double a, int) { s << whole(a * 1.2) + 1 << ',' << a << ",180"; }),
        Make({"patience"}, "abandoned,mean-wait",
             [](S& s, double a, int) { s << 0.01 + std::fmod(a, 0.3) << ',' << 5 + a / 100; }),
        Make({"offered"}, "carried,channels",
             [&](S& s, double a, int) { s << a * 0.9 << ',' << whole(a); }),
        Make({"overflow"}, "channels,traffic",
             [&](S& s, double a, int) { s << whole(a) << ',' << a; }),
    };
}

void Run(benchmark::State& state, const std::vector<Batch>& batches) {
    std::size_t bytes = 0, rows = 0;
    for (auto _ : state) {
        for (const Batch& b : batches) {
            std::istringstream input(b.text);
            ErlangBLimits limits;
            limits.input = &input;
            std::ostringstream out, err;
            if (RunErlangB(b.args, out, err, limits) != 0) {
                state.SkipWithError(err.str().c_str());
                return;
            }
            bytes += out.str().size();
            rows += kRows;
        }
    }
    state.counters["questions"] =
        static_cast<double>(rows) / static_cast<double>(state.iterations());
    state.counters["bytes"] = static_cast<double>(bytes) / static_cast<double>(state.iterations());
}

void TenThousandQuestions(benchmark::State& state) {
    static const std::vector<Batch> mix = [] {
        std::vector<Batch> all = Mix();
        all.erase(all.begin() + 10); // ten kinds: overflow apart
        return all;
    }();
    Run(state, mix);
}
BENCHMARK(TenThousandQuestions)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Each kind alone, 1,000 rows.
void OneKind(benchmark::State& state) {
    static const std::vector<Batch> mix = Mix();
    Run(state, {mix[static_cast<std::size_t>(state.range(0))]});
}
BENCHMARK(OneKind)
    ->DenseRange(0, 10)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime();

// Erlang A staffing, 1,000 rows with a patience.
void ErlangAQuestions(benchmark::State& state) {
    static const std::vector<Batch> batch = {
        Make({"agents", "--answer-time", "20"}, "traffic,hold,service-level,patience",
             [](std::ostringstream& s, double a, int) { s << a << ",180,0.8,240"; })};
    Run(state, batch);
}
BENCHMARK(ErlangAQuestions)
    ->Unit(benchmark::kMillisecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
