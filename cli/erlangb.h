// erlangb: the calculator's lookups and the planner's models (loss and
// queue staffing, overflow, day plans from interval files) for scripts and
// spreadsheets.
#pragma once

#include <cstddef>
#include <iosfwd>
#include <iostream>
#include <limits>
#include <string>
#include <vector>

// Bounds on the work one command line may ask for; the program sets none.
struct ErlangBLimits {
    // The most cells (channel counts × losses) a table may have; a larger
    // table is a usage error.
    std::size_t tableCells = std::numeric_limits<std::size_t>::max();
    // Whether --intervals may name a file; "-" always reads `input`.
    bool allowFiles = true;
    std::istream* input = &std::cin;
    // The largest interval file read.
    std::size_t inputBytes = 64u << 20;
    // The most states of the exact overflow chain; 0 keeps the planner's own
    // bound. Past it the chain fails as too large, as past the planner's.
    double exactStates = 0;
};

// Runs one command line (without the program name); returns the exit
// status: 0 done, 1 the computation failed, 2 bad usage, a bad number or an
// input the calculator refuses. Output goes to `out` only when the command
// succeeds, except for a batch that has checked its rows and then writes as
// it computes (a failure after that leaves what was written); diagnostics
// go to `err`, one line each.
int RunErlangB(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ErlangBLimits& limits = {});
