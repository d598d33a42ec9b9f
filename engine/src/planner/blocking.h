// The unchecked Erlang B evaluations and solves behind the public models.
// Callers have checked the domain.
#pragma once

#include "tavik/extended.h"
#include "tavik/planner/erlang_b.h"

namespace tavik::planner::detail {

// B(x, a) for x >= 0, a > 0.
Extended Blocking(Extended x, Extended a);

// The real x with B(x, a) = target, then the smallest whole N with
// B(N, a) <= target; 0 < target < 1.
ChannelSolution ChannelsForBlocking(Extended a, Extended target);

// The a with B(x, a) = target; x > 0, 0 < target < 1.
Extended TrafficForBlocking(Extended x, Extended target);

// A solved traffic as a double: UnreachableTarget when it leaves the range
// [smallest normal double, kMaxSize].
double TrafficAnswer(Extended traffic);

} // namespace tavik::planner::detail
