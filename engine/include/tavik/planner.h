// The planner engine: Erlang B at any size and for real channel counts,
// Extended Erlang B, Erlang C and Erlang A staffing and Engset, each solved in every
// direction; overflow traffic, its exact loss and the offered traffic behind
// a carried one, true to 15 digits.
#pragma once

#include "tavik/planner/engset.h"
#include "tavik/planner/erlang_a.h"
#include "tavik/planner/erlang_b.h"
#include "tavik/planner/erlang_c.h"
#include "tavik/planner/errors.h"
#include "tavik/planner/inputs.h"
#include "tavik/planner/offered.h"
#include "tavik/planner/overflow.h"
#include "tavik/planner/overflow_exact.h"
#include "tavik/planner/retry.h"
#include "tavik/planner/traffic.h"
