// Offered traffic from the counts a planner has at hand, in erlangs.
#pragma once

namespace tavik::planner {

// calls x holdingTime / period: calls arriving in the period, each held for
// holdingTime on average (both times in one unit, seconds say).
// Domain: calls >= 0, holdingTime > 0, period > 0, all finite, with a result
// of at most kMaxSize. Raises DomainError outside it.
double TrafficFromCalls(double calls, double holdingTime, double period);

// Hundred-call seconds per hour: ccs / 36. Domain: 0 <= ccs, finite, with a
// result of at most kMaxSize.
double TrafficFromCcs(double ccs);

} // namespace tavik::planner
