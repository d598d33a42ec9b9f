// erlangb agents --intervals: an interval file checked whole, then staffed
// and written row by row as computed, with totals per queue and for the file.
#pragma once

#include "options.h"

#include <iosfwd>

namespace erlangb {

void IntervalBatch(const Options& o, std::ostream& out);

// Staffing is for a target: without one a usage error lists them, with
// `besides` after the options.
void RequireTarget(const Options& o, const char* besides = "");

} // namespace erlangb
