// Batches work through their rows in blocks, each block on both cores, as
// the planning core does it.
#pragma once

#include "tavik/planning/both_cores.h"

namespace erlangb {

using tavik::planning::kBlockRows;
using tavik::planning::OnBothCores;

} // namespace erlangb
