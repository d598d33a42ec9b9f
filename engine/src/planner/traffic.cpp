#include "tavik/planner/traffic.h"

#include "domain.h"

namespace tavik::planner {

namespace {

double Checked(long double traffic) {
    if (traffic > kMaxSize) {
        throw DomainError("the traffic must be at most 100000000");
    }
    return static_cast<double>(traffic);
}

void RequireNonNegative(double v, const char* what) {
    detail::RequireFinite(v, what);
    if (v < 0) {
        throw DomainError(std::string(what) + " must not be negative");
    }
}

void RequirePositive(double v, const char* what) {
    detail::RequireFinite(v, what);
    if (!(v > 0)) {
        throw DomainError(std::string(what) + " must be positive");
    }
}

} // namespace

double TrafficFromCalls(double calls, double holdingTime, double period) {
    RequireNonNegative(calls, "the call count");
    RequirePositive(holdingTime, "the holding time");
    RequirePositive(period, "the period");
    return Checked(static_cast<long double>(calls) * holdingTime / period);
}

double TrafficFromCcs(double ccs) {
    RequireNonNegative(ccs, "the CCS");
    return Checked(static_cast<long double>(ccs) / 36);
}

double BusyHourTraffic(double dailyMinutes, double busyHourShare) {
    RequireNonNegative(dailyMinutes, "the daily minutes");
    detail::RequireFinite(busyHourShare, "the busy-hour share");
    if (!(busyHourShare > 0 && busyHourShare <= 1)) {
        throw DomainError("the busy-hour share must be above 0 and at most 1");
    }
    return Checked(static_cast<long double>(dailyMinutes) * busyHourShare / 60);
}

} // namespace tavik::planner
