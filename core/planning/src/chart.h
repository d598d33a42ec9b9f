// The chart's series of an answer.
#pragma once

#include "tavik/planning/question.h"

namespace tavik::planning {

// The blocking against the offered traffic for the answer's count and its
// neighbours; for Erlang C the service level and the ASA of the rows.
Chart ChartOf(const Question& q, const Answer& a);

} // namespace tavik::planning
