// erlangb agents --intervals: the options as the day stager's question, its
// rows written as they are staffed, then the totals per queue and for the
// file.
#pragma once

#include "options.h"

#include <iosfwd>

namespace erlangb {

void IntervalBatch(const Options& o, std::ostream& out);

} // namespace erlangb
