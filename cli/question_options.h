// A command's one question from its options: the options that give the
// planner's inputs are read as named values, and core builds and checks the
// question from them as it does a batch row; this part only words core's
// refusals as usage errors naming the options.
#pragma once

#include "options.h"
#include "tavik/planning/batch.h"

#include <string>

namespace erlangb {

// The command's inputs given as options, read in the numbers' grammar. Not
// counted as used: a question uses only the fields it reads.
tavik::planning::FieldValues OptionValues(tavik::planning::BatchCommand command, const Options& o);

// The question of the options, its fields counted as used. Raises
// UsageError for values that make no question or lie outside their domain.
tavik::planning::BatchQuestion OptionQuestion(tavik::planning::BatchCommand command,
                                              const Options& o);

// The answer; a failure is raised: an input outside its model's domain as
// a UsageError naming its option, any other as it is.
tavik::planning::BatchAnswer OptionAnswer(const tavik::planning::BatchQuestion& q);

// The words of a row rule for the command's options.
std::string UsageText(const tavik::planning::RowError& e);

} // namespace erlangb
