// The planner's real, as core's answers hold their figures: the front ends
// reach it here, not in the engine.
#pragma once

#include "tavik/planner/real.h"

namespace tavik::planning {

using planner::Real;

} // namespace tavik::planning
