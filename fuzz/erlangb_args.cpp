// erlangb's command line: any arguments end in status 0, 1 or 2; a failure
// prints a diagnostic and nothing on stdout, a success the reverse; only a
// batch with rows that no count could staff, and a --batch some of whose
// rows have no answer (with one diagnostic line), print their rows and fail;
// the floating-point environment is as it was; the same arguments give the
// same answer again.
//
// Input: the arguments, separated by NUL bytes; after a byte 0x01, the text
// on stdin (an interval file with "--intervals -", a batch with "--batch -").
#include "check.h"

#include "erlangb.h"
#include "tavik/extended.h"

#include <algorithm>
#include <cfenv>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The x87 control word, where there is an x87 unit; elsewhere the rounding
// mode alone stands for the environment.
uint16_t ControlWord() {
#if defined(__x86_64__) || defined(__i386__)
    uint16_t cw;
    asm volatile("fnstcw %0" : "=m"(cw));
    return cw;
#else
    return static_cast<uint16_t>(std::fegetround());
#endif
}

struct Answer {
    int status;
    std::string out, err;
    bool operator==(const Answer&) const = default;
};

Answer Run(const std::vector<std::string>& args, const std::string& stdinText) {
    // Tables and --around are bounded so that each input runs in
    // milliseconds; every other command is bounded by the planner's limit of
    // 10^8 channels, agents and erlangs.
    ErlangBLimits limits;
    limits.tableCells = 16;
    // The exact overflow chain takes seconds at 10^5 states under the
    // sanitizers, with --around solving it once a row.
    limits.exactStates = 5000;
    // Interval files: the fuzzer may name any path, a FIFO or /dev/zero, so
    // files are off; stdin is the input's own text.
    std::istringstream input(stdinText);
    limits.allowFiles = false;
    limits.input = &input;
    std::ostringstream out, err;
    const int status = RunErlangB(args, out, err, limits);
    return {status, out.str(), err.str()};
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    tavik::InitFloatingPoint();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args(1);
    std::string stdinText;
    for (size_t i = 0; i < size; ++i) {
        if (data[i] == 0x01) {
            stdinText.assign(reinterpret_cast<const char*>(data) + i + 1, size - i - 1);
            break;
        }
        if (data[i] == '\0') {
            args.emplace_back();
        } else {
            args.back() += static_cast<char>(data[i]);
        }
    }
    if (size == 0) {
        args.clear();
    }
    const uint16_t control = ControlWord();

    const Answer first = Run(args, stdinText);
    FUZZ_CHECK(first.status >= 0 && first.status <= 2, std::to_string(first.status));
    if (first.status == 0) {
        FUZZ_CHECK(first.err.empty(), first.err);
        FUZZ_CHECK(!first.out.empty() && first.out.back() == '\n', first.out);
    } else {
        const bool unstaffed = first.status == 1 &&
                               first.err.find("\nerlangb: rows not staffed: ") != std::string::npos;
        const bool batch = std::find(args.begin(), args.end(), "--batch") != args.end();
        // A batch writes every row, then fails for those without an answer
        // (1) or with inputs outside their model's domain (2).
        const bool unanswered = batch && first.err.find('\n') == first.err.size() - 1;
        FUZZ_CHECK(first.out.empty() || unstaffed || unanswered, first.out);
        FUZZ_CHECK(first.out.empty() || first.out.back() == '\n', first.out);
        FUZZ_CHECK(first.err.rfind("erlangb: ", 0) == 0, first.err);
        FUZZ_CHECK(first.err.back() == '\n', first.err);
    }
    FUZZ_CHECK(ControlWord() == control, "control word changed");
    FUZZ_CHECK(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW) == 0,
               "sticky flags left behind");
    FUZZ_CHECK(Run(args, stdinText) == first, "a second run answered differently");
    return 0;
}
