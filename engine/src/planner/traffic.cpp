/*
 * Turns call counts or CCS into offered traffic in erlangs, checking each input's domain first and
 * refusing any result above kMaxSize.
 */
#include "tavik/planner/traffic.h"

#include "domain.h"
#include "tavik/planner/inputs.h"

namespace tavik::planner {

namespace {

double Checked(long double traffic) {
    if (traffic > kMaxSize) {
        throw DomainError(Input::Traffic, Rule::AtMost, kMaxSize, static_cast<double>(traffic));
    }
    return static_cast<double>(traffic);
}

} // namespace

double TrafficFromCalls(double calls, double holdingTime, double period) {
    detail::RequireNonNegative(calls, Input::Calls);
    detail::RequirePositive(holdingTime, Input::HoldingTime);
    detail::RequirePositive(period, Input::Period);
    // The product is formed in long double and checked before narrowing; for example, 120 calls of
    // 180 s over 3600 s give 6 erlangs.
    return Checked(static_cast<long double>(calls) * holdingTime / period);
}

double TrafficFromCcs(double ccs) {
    detail::RequireNonNegative(ccs, Input::Ccs);
    // 36 CCS make one erlang, so 720 CCS give 20 erlangs.
    return Checked(static_cast<long double>(ccs) / 36);
}

} // namespace tavik::planner
