// erlangb COMMAND --batch over 10,000 questions in one process, a mix of
// commands and sizes: 2,000 rows each of channels (Erlang B, Extended
// Erlang B, Engset), traffic, blocking, agents (Erlang C and A) and queue,
// from 1 to 5,000 erlangs, each file read from memory as stdin is, checked,
// answered on both cores and written as CSV.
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

// Traffics spread over the sizes planners meet, 1 to 5,000 erlangs.
double Traffic(std::mt19937& random) {
    return std::exp(std::uniform_real_distribution<double>(0, std::log(5000.0))(random));
}

std::vector<Batch> Batches() {
    std::mt19937 random(7);
    std::vector<Batch> batches(5);
    std::ostringstream channels, traffic, blocking, agents, queue;
    channels << "traffic,loss,retry,sources\n";
    traffic << "channels,loss\n";
    blocking << "channels,traffic\n";
    agents << "traffic,hold,service-level,asa,patience\n";
    queue << "agents,traffic,hold\n";
    for (int i = 0; i < 2000; ++i) {
        const double a = Traffic(random);
        channels << a << ',' << (i % 2 ? 0.01 : 0.001) << ',' << (i % 3 == 1 ? "0.5" : "") << ','
                 << (i % 3 == 2 ? std::to_string(static_cast<int>(a * 4 + 10)) : "") << '\n';
        traffic << static_cast<int>(a) + 1 << ',' << (i % 2 ? 0.02 : 0.005) << '\n';
        blocking << static_cast<int>(a * 1.1) + 1 << ',' << a << '\n';
        agents << a << ",180," << (i % 2 ? "0.8," : ",20,") << "" << '\n';
        queue << static_cast<int>(a * 1.2) + 2 << ',' << a << ",180\n";
    }
    batches[0] = {{"channels", "--batch", "-", "--csv"}, channels.str()};
    batches[1] = {{"traffic", "--batch", "-", "--csv"}, traffic.str()};
    batches[2] = {{"blocking", "--batch", "-", "--csv"}, blocking.str()};
    batches[3] = {{"agents", "--batch", "-", "--answer-time", "20", "--csv"}, agents.str()};
    batches[4] = {{"queue", "--batch", "-", "--answer-time", "20", "--csv"}, queue.str()};
    return batches;
}

void TenThousandQuestions(benchmark::State& state) {
    const std::vector<Batch> batches = Batches();
    std::size_t bytes = 0;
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
        }
    }
    state.counters["questions"] = 10000;
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes) / static_cast<double>(state.iterations()));
}
BENCHMARK(TenThousandQuestions)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
