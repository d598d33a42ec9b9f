// Error kinds of the traffic engine and of everything built on it.
//
// Every failure is an exception carrying the exact text the user sees; there
// are no error codes and no NaN results.
//
//   Error             common base: what() is the message shown to the user
//   EMathError        floating-point faults of extended arithmetic
//     EOverflow       a result beyond the extended range
//     EZeroDivide     a non-zero value divided by zero
//     EInvalidOp      an operation without a defined result, such as 0/0
//   EIntOverflow      32-bit integer arithmetic (channel counts) overflowed
//   ENoConvergence    the traffic bisection can never meet its tolerance
//   EOutOfDomain      an argument outside a function's documented domain
#pragma once

#include <stdexcept>
#include <string>

namespace tavik {

class Error : public std::runtime_error {
public:
    explicit Error(const std::string& message) : std::runtime_error(message) {}
};

class EMathError : public Error {
public:
    using Error::Error;
};

class EOverflow : public EMathError {
public:
    EOverflow() : EMathError("Floating point overflow") {}
};

class EZeroDivide : public EMathError {
public:
    EZeroDivide() : EMathError("Floating point division by zero") {}
};

class EInvalidOp : public EMathError {
public:
    EInvalidOp() : EMathError("Invalid floating point operation") {}
};

class EIntOverflow : public Error {
public:
    EIntOverflow() : Error("Integer overflow") {}
};

// Raised by FindOfferedTraffic when its bracket stops narrowing before the
// tolerance is met: from then on every probe would repeat itself forever.
class ENoConvergence : public Error {
public:
    ENoConvergence() : Error("The traffic search cannot reach the loss target") {}
};

class EOutOfDomain : public Error {
public:
    using Error::Error;
};

} // namespace tavik
