// The chain of the exact overflow model and its solve, in the conditional
// unknowns q(x, y) = pi(x, y) / p(x) described in overflow_exact.h. Callers
// have checked the domain and the state bound.
#pragma once

#include "tavik/planner/overflow_exact.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavik::planner::detail {

struct OverflowGroups {
    std::vector<int64_t> channels; // N_i >= 0 of each parcel in the chain
    std::vector<double> traffic;   // A_i > 0
    int64_t overflow = 0;          // n >= 1
};

// q with the lines (one per primary state x, x_k fastest) of n + 1 values
// each summing to 1, and how the solve went.
struct OverflowSolution {
    std::vector<double> q;
    int iterations = 0;
};

// The primary states x of the groups, in the order of the lines: x_k fastest.
class PrimaryStates {
public:
    explicit PrimaryStates(const std::vector<int64_t>& channels);

    int64_t Count() const { return count_; }
    // The distance between lines one step apart in x_i.
    int64_t Stride(size_t i) const { return stride_[i]; }
    // Steps x to the next line; false past the end.
    bool Next(std::vector<int64_t>& x) const;

private:
    std::vector<int64_t> channels_, stride_;
    int64_t count_ = 1;
};

// Solves the chain. guess, when given, is a solution for the same primary
// groups and any overflow group: its lines are cut or extended to fit.
// Throws IterationLimit naming what was left when BiCGSTAB has not met the
// tolerance, or the far tail has not settled, within the limits; and when
// the line sums disagree by more than the accuracy promised.
OverflowSolution SolveOverflowChain(const OverflowGroups& groups, const OverflowSolution* guess,
                                    const OverflowSolveLimits& limits);

} // namespace tavik::planner::detail
