// The one grammar of a number a planner types: an option of erlangb, a cell
// of a batch or interval file, a field of the window.
//
// A decimal number: an optional sign, digits with at most one decimal mark,
// at least one digit, an optional exponent with digits; spaces and tabs
// around it are ignored. A count (EntryOf(field).count) may also be
// hexadecimal, as the calculator takes it: "$1F", "0x1F" or "x1F". The value
// is the nearest double; beyond double's range it is too large, below it
// the value rounds towards 0.
#pragma once

#include "tavik/errors.h"

#include <string>
#include <string_view>

namespace tavik::planning {

enum class NumberFault : unsigned char {
    NotANumber, // not a number of the grammar
    TooLarge,   // beyond double's range
};

class NumberError : public Error {
public:
    NumberError(NumberFault fault, std::string text);
    NumberFault fault() const { return fault_; }
    const std::string& text() const { return text_; } // the text refused, as given

private:
    NumberFault fault_;
    std::string text_;
};

// The number of text; decimalMark is '.' or, in a locale or a file with ';'
// between cells, ','. Raises NumberError.
double ReadNumber(std::string_view text, bool count, char decimalMark = '.');

} // namespace tavik::planning
