// A caller's own passage through the queue: who finds n in the system, with
// s agents, waits for n - s + 1 departures. While m of them are still due,
// they come at rate s mu + (m - 1) theta (the service completions and the
// callers ahead who hang up), and the caller hangs up at rate theta.
#pragma once

#include <cstdint>
#include <vector>

namespace tavik::planner::detail {

struct CallerOutlook {
    std::vector<double> withinTau;      // P(answered within tau | n), for n from s
    std::vector<double> answered;       // P(answered | n)
    std::vector<double> waitIfAnswered; // E[wait, answered | n]
};

// For n = s .. s + count - 1.
CallerOutlook Outlook(int64_t agents, double mu, double theta, double tau, std::size_t count);

} // namespace tavik::planner::detail
