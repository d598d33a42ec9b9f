// erlangb COMMAND --batch FILE: a question of the command per row of a CSV,
// every row checked first, then answered and written row by row.
#pragma once

#include "options.h"
#include "tavik/planning/batch.h"

#include <iosfwd>

namespace erlangb {

void QuestionBatch(tavik::planning::BatchCommand command, const Options& o, std::ostream& out);

} // namespace erlangb
