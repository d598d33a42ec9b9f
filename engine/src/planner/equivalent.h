// The equivalent random group behind the overflow loss forms, unrounded.
#pragma once

#include "tavik/planner/real.h"

namespace tavik::planner::detail {

struct Group {
    Real traffic = 0;
    Real channels = 0;
};

// Checks a peaked traffic's mean and variance: DomainError unless 0 < mean
// <= kMaxSize and mean <= variance < infinity.
void RequirePeaked(double mean, double variance);

// Wilkinson's group, and Rapp's closed-form approximation of it, for checked
// moments. Both raise DomainError (Rule::EquivalentSize) past kMaxSize.
Group EquivalentGroupOf(Real mean, Real variance);
Group RappGroupOf(Real mean, Real variance);

} // namespace tavik::planner::detail
