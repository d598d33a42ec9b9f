// The engine's domain bounds, as the core's readers and every front end's
// messages use them.
#pragma once

#include "tavik/planner/bounds.h"
#include "tavik/planner/errors.h"

namespace tavik::planning {

using planner::kMaxCalls;
using planner::kMaxPatienceRatio;
using planner::kMaxSeconds;
using planner::kMaxSize;
using planner::kMinPatienceRatio;
using planner::kPlainDecimalLeast;
using planner::kPlainDecimalLimit;

} // namespace tavik::planning
