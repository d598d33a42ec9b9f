// Input checks shared by the planner models. Each throws DomainError naming
// the input and the rule it breaks.
#pragma once

#include "tavik/planner/errors.h"

#include <cmath>

namespace tavik::planner::detail {

inline void RequireFinite(double v, Input input) {
    if (!std::isfinite(v)) {
        throw DomainError(input, Rule::Finite, NAN, v);
    }
}

// 0 <= v <= kMaxSize (or 0 < v when positive is set).
inline void RequireSize(double v, Input input, bool positive) {
    RequireFinite(v, input);
    if (positive ? !(v > 0) : v < 0) {
        throw DomainError(input, positive ? Rule::Positive : Rule::NotNegative, 0, v);
    }
    if (v > kMaxSize) {
        throw DomainError(input, Rule::AtMost, kMaxSize, v);
    }
}

inline void RequireWhole(double v, Input input) {
    if (v != floor(v)) {
        throw DomainError(input, Rule::Whole, NAN, v);
    }
}

// 0 < v < 1.
inline void RequireOpenUnit(double v, Input input) {
    RequireFinite(v, input);
    if (!(v > 0 && v < 1)) {
        throw DomainError(input, Rule::OpenUnit, NAN, v);
    }
}

// 0 <= v < 1.
inline void RequireFraction(double v, Input input) {
    RequireFinite(v, input);
    if (!(v >= 0 && v < 1)) {
        throw DomainError(input, Rule::Fraction, NAN, v);
    }
}

// 0 < v.
inline void RequirePositive(double v, Input input) {
    RequireFinite(v, input);
    if (!(v > 0)) {
        throw DomainError(input, Rule::Positive, 0, v);
    }
}

// 0 <= v.
inline void RequireNonNegative(double v, Input input) {
    RequireFinite(v, input);
    if (v < 0) {
        throw DomainError(input, Rule::NotNegative, 0, v);
    }
}

} // namespace tavik::planner::detail
