// erlangb agents --intervals: the options as the day stager's question, its
// rows written as they are staffed, then the totals per queue and for the
// file.
#pragma once

#include "options.h"

#include <iosfwd>

namespace erlangb {

void IntervalBatch(const Options& o, std::ostream& out);

// Staffing is for a target: without one a usage error lists them.
void RequireTarget(const Options& o);

} // namespace erlangb
