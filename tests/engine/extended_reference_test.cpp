// The engine's arithmetic and texts against results worked out exactly
// (tests/reference/extended_operations.py): the same 80 bits, or the same
// error, whichever arithmetic this build has, the x87 unit or MPFR, and on
// whatever long double carries the values.
#include "error_kind.h"
#include "extended_bits.h"
#include "tavik/extended_text.h"

#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tavik::Extended;

// One tab-separated row of the reference file: an operation name, two operands and the expected
// result, with the row's line in the file for failure messages.
struct Row {
    int line = 0;
    std::string op;
    std::string a;
    std::string b;
    std::string expected;
};

std::vector<Row> Rows() {
    std::ifstream in(TAVIK_EXTENDED_REFERENCE);
    std::vector<Row> rows;
    std::string text;
    // Lines are counted before blank and '#' lines are skipped, so line matches the file. A row
    // short of fields leaves the rest empty, and a file that cannot be opened gives no rows, which
    // the row counts in each test catch.
    for (int line = 1; std::getline(in, text); ++line) {
        if (text.empty() || text[0] == '#') {
            continue;
        }
        std::istringstream fields(text);
        Row r;
        r.line = line;
        std::getline(fields, r.op, '\t');
        std::getline(fields, r.a, '\t');
        std::getline(fields, r.b, '\t');
        std::getline(fields, r.expected, '\t');
        rows.push_back(r);
    }
    return rows;
}

const std::vector<Row>& Fixture() {
    // The file is read once and shared by all three tests.
    static const std::vector<Row> rows = Rows();
    return rows;
}

Extended Value(const Row& r, const std::string& text) {
    Extended x = 0;
    if (!bits80::Read(text, x)) {
        // The failure is recorded, and the row still runs with 0 as its operand.
        ADD_FAILURE() << "line " << r.line << ": '" << text << "' is not 80 bits";
    }
    return x;
}

// Folds a result or an engine error into the string the expected column holds, either the Bits
// text or the error's class name. After an error the floating-point state is reset, so the next
// row does not inherit it.
template <class F> std::string Outcome(F f) {
    try {
        return bits80::Bits(f());
    } catch (const tavik::Error&) {
        tavik::ResetFloatingPoint();
        return ErrorKind(std::current_exception());
    }
}

class ExtendedReference : public testing::Test {
protected:
    void SetUp() override { tavik::InitFloatingPoint(); }
};

TEST_F(ExtendedReference, Operations) {
    using Op = Extended (*)(Extended, Extended);
    const std::map<std::string, Op> ops = {{"add", tavik::checked::Add},
                                           {"sub", tavik::checked::Sub},
                                           {"mul", tavik::checked::Mul},
                                           {"div", tavik::checked::Div}};
    std::map<std::string, int> seen;
    for (const Row& r : Fixture()) {
        const auto op = ops.find(r.op);
        if (op == ops.end()) {
            continue;
        }
        const Extended a = Value(r, r.a);
        const Extended b = Value(r, r.b);
        ASSERT_EQ(Outcome([&] { return op->second(a, b); }), r.expected)
            << "line " << r.line << ": " << r.a << ' ' << r.op << ' ' << r.b;
        // Expected results that are error names start with 'E', so a sub row expecting EOverflow
        // counts under "sub error".
        ++seen[r.op + (r.expected[0] == 'E' ? " error" : "")];
    }
    // Every operation met finite results and errors both.
    for (const char* kind :
         {"add", "add error", "sub", "sub error", "mul", "mul error", "div", "div error"}) {
        EXPECT_GT(seen[kind], 10) << kind;
    }
}

TEST_F(ExtendedReference, TextsRead) {
    int rows = 0;
    for (const Row& r : Fixture()) {
        if (r.op != "parse") {
            continue;
        }
        const std::optional<Extended> v = tavik::ExtendedText::Parse(r.a);
        // Text that cannot be parsed must have "none" as its expected result.
        ASSERT_EQ(v ? bits80::Bits(*v) : "none", r.expected) << "line " << r.line;
        ++rows;
    }
    EXPECT_GT(rows, 3000);
}

TEST_F(ExtendedReference, DigitsWritten) {
    int rows = 0;
    for (const Row& r : Fixture()) {
        if (r.op != "digits") {
            continue;
        }
        const tavik::DecimalDigits d =
            tavik::ExtendedText::Significant(Value(r, r.a), std::stoi(r.b));
        ASSERT_EQ(d.digits + 'e' + std::to_string(d.exponent), r.expected) << "line " << r.line;
        ++rows;
    }
    EXPECT_GT(rows, 2500);
}

} // namespace
