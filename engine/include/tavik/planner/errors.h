// Error kinds of the planner engine.
//
// Every failure is an exception whose what() is a complete English sentence
// fragment for the user, such as "the traffic must be positive". Nothing
// returns a NaN or an error code.
//
//   tavik::Error          common base, shared with the calculator engine
//     DomainError         an input outside the model's domain
//     UnreachableTarget   no count or traffic within the engine's range meets
//                         the target
//     IterationLimit      a solve did not converge within its iteration bound
//                         (a defect: every bound is set well above the need)
#pragma once

#include "tavik/errors.h"

#include <string>

namespace tavik::planner {

class DomainError : public Error {
public:
    using Error::Error;
};

class UnreachableTarget : public Error {
public:
    using Error::Error;
};

class IterationLimit : public Error {
public:
    using Error::Error;
};

// The largest channel count, agent count, source count and traffic the
// planner accepts: every iteration bound is derived from it.
inline constexpr double kMaxSize = 1e8;

} // namespace tavik::planner
