// The kind of a calculator-engine error by its class name, for tables of
// cases that expect one. Any other exception goes on to the test framework.
#pragma once

#include "tavik/errors.h"

#include <exception>
#include <string>

inline std::string ErrorKind(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const tavik::EOverflow&) {
        return "EOverflow";
    } catch (const tavik::EZeroDivide&) {
        return "EZeroDivide";
    } catch (const tavik::EInvalidOp&) {
        return "EInvalidOp";
    } catch (const tavik::EIntOverflow&) {
        return "EIntOverflow";
    } catch (const tavik::ENoConvergence&) {
        return "ENoConvergence";
    }
}
