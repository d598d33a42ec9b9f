// The domain of each input on its own, as the models check it: what a front
// end can tell its user before asking for an answer. The models add the
// rules that tie inputs together (Engset channels within the sources, Erlang
// C agents above the traffic).
#pragma once

#include "tavik/planner/errors.h"

namespace tavik::planner {

// Throws DomainError when value lies outside input's own domain:
//   Traffic, Agents, OverflowMean   0 < v <= kMaxSize
//   Channels, Carried, CarriedOn   0 <= v <= kMaxSize
//   Sources                    whole, 1 <= v <= kMaxSize
//   Loss, ServiceLevel, MaxAbandon, AbandonedShare   0 < v < 1
//   Retry, Shrinkage           0 <= v < 1
//   MaxOccupancy               0 < v <= 1
//   HandlingTime, HoldingTime, Period, Asa, PerUser, Patience, MeanWait,
//   OverflowVariance           0 < v, finite
//   OverflowMethod             not a number: never refused
//   AnswerTime, Calls, Ccs, Users      0 <= v, finite
//   OfferedWithRetries         as Traffic
void CheckInput(Input input, double value);

} // namespace tavik::planner
