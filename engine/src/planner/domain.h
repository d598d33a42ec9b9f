// Input checks shared by the planner models. Each throws DomainError with a
// message that names the input and the rule it breaks.
#pragma once

#include "tavik/planner/errors.h"

#include <cmath>
#include <string>

namespace tavik::planner::detail {

inline void RequireFinite(double v, const char* what) {
    if (!std::isfinite(v)) {
        throw DomainError(std::string(what) + " must be a finite number");
    }
}

// 0 <= v <= kMaxSize (or 0 < v when positive is set).
inline void RequireSize(double v, const char* what, bool positive) {
    RequireFinite(v, what);
    if (positive ? !(v > 0) : v < 0) {
        throw DomainError(std::string(what) +
                          (positive ? " must be positive" : " must not be negative"));
    }
    if (v > kMaxSize) {
        throw DomainError(std::string(what) + " must be at most 100000000");
    }
}

inline void RequireWhole(double v, const char* what) {
    if (v != std::floor(v)) {
        throw DomainError(std::string(what) + " must be a whole number");
    }
}

// 0 < v < 1.
inline void RequireOpenUnit(double v, const char* what) {
    RequireFinite(v, what);
    if (!(v > 0 && v < 1)) {
        throw DomainError(std::string(what) + " must be between 0 and 1");
    }
}

// 0 <= v < 1.
inline void RequireFraction(double v, const char* what) {
    RequireFinite(v, what);
    if (!(v >= 0 && v < 1)) {
        throw DomainError(std::string(what) + " must be at least 0 and below 1");
    }
}

} // namespace tavik::planner::detail
