// erlangb agents --intervals over a million rows, as text, CSV and JSON:
// the check pass, then the staffing on both cores, written as it comes.
// Peak memory: run under /usr/bin/time -v (one format at a time with
// --benchmark_filter).
#include "erlangb.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

// A million half-hour rows: 0 to 400 calls of 120 to 400 seconds.
const std::string& MillionRows() {
    static const std::string path = [] {
        std::string p = "/tmp/tavik_million_" + std::to_string(::getpid()) + ".csv";
        std::ofstream file(p);
        std::mt19937 random(1);
        file << "interval,calls,hold\n";
        for (int i = 0; i < 1000000; ++i) {
            file << i / 60 % 24 << ':' << i % 60 / 10 << i % 10 << ','
                 << std::uniform_int_distribution<int>(0, 400)(random) << ','
                 << std::uniform_int_distribution<int>(120, 400)(random) << '\n';
        }
        return p;
    }();
    return path;
}

// Output that is counted, not kept.
class Discard : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
    int_type overflow(int_type c) override {
        ++bytes;
        return c;
    }
};

void Batch(benchmark::State& state, const char* format) {
    std::vector<std::string> args{"agents", "--intervals",     MillionRows(), "--answer-time",
                                  "20",     "--service-level", "0.8"};
    if (*format) {
        args.emplace_back(format);
    }
    for (auto _ : state) {
        Discard sink;
        std::ostream out(&sink);
        std::ostringstream err;
        if (RunErlangB(args, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
        }
        state.counters["bytes"] = static_cast<double>(sink.bytes);
    }
    state.SetItemsProcessed(state.iterations() * 1000000);
}

BENCHMARK_CAPTURE(Batch, text, "")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(Batch, csv, "--csv")->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK_CAPTURE(Batch, json, "--json")->Unit(benchmark::kSecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    std::remove(MillionRows().c_str());
    return 0;
}
