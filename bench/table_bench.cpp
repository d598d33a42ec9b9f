// erlangb table --channels 1-N --loss 0.01 --csv in one process, its rows
// streamed to a sink that only counts them: the time to compute and write
// a large table, a block at a time on both cores. The CPU time is the
// process's, both threads. Peak memory is the block's, not the table's:
// measure it with /usr/bin/time -v on the erlangb command itself.
#include "erlangb.h"

#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

// Output counted and dropped, so that the table is never held.
class CountingBuffer : public std::streambuf {
public:
    std::size_t bytes = 0;

protected:
    int_type overflow(int_type c) override {
        bytes += c == traits_type::eof() ? 0 : 1;
        return traits_type::not_eof(c);
    }
    std::streamsize xsputn(const char*, std::streamsize n) override {
        bytes += static_cast<std::size_t>(n);
        return n;
    }
};

void StreamedTable(benchmark::State& state) {
    const std::vector<std::string> args{
        "table", "--channels", "1-" + std::to_string(state.range(0)), "--loss", "0.01", "--csv"};
    std::size_t bytes = 0;
    for (auto _ : state) {
        CountingBuffer sink;
        std::ostream out(&sink);
        std::ostringstream err;
        if (RunErlangB(args, out, err) != 0) {
            state.SkipWithError(err.str().c_str());
            return;
        }
        bytes = sink.bytes;
    }
    state.counters["rows"] = static_cast<double>(state.range(0));
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(StreamedTable)
    ->Arg(100000)
    ->Arg(1000000)
    ->Arg(10000000)
    ->Unit(benchmark::kSecond)
    ->MeasureProcessCPUTime()
    ->UseRealTime()
    ->Iterations(1);

} // namespace

BENCHMARK_MAIN();
