// The rows of reference/planner_reference.tsv, the 50-digit references made
// by reference/planner_reference.py, by kind; and the closeness they are
// held to.
#pragma once

#include "tavik/planner/real.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace tavik::reference {

using planner::Real;

struct Row {
    std::vector<double> in;
    std::vector<Real> out;
    std::string text;
};

// The rows of a reference table by kind. Inputs are exact doubles; outputs
// are read in full.
using Tables = std::map<std::string, std::vector<Row>>;

inline Tables ReadTable(const char* path) {
    Tables rows;
    std::ifstream file(path);
    std::string line;
    while (std::getline(file, line)) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream fields(line);
        std::string kind, field;
        std::getline(fields, kind, '\t');
        std::vector<std::string> values;
        while (std::getline(fields, field, '\t')) {
            values.push_back(field);
        }
        rows[kind].push_back({{}, {}, line});
        for (const auto& v : values) {
            rows[kind].back().out.push_back(std::strtold(v.c_str(), nullptr));
            rows[kind].back().in.push_back(std::strtod(v.c_str(), nullptr));
        }
    }
    return rows;
}

inline const Tables& Table() {
    static const Tables table = ReadTable(TAVIK_PLANNER_REFERENCE);
    return table;
}

// Each row of a kind: its inputs, then its outputs. A kind missing from the
// table, as when the file is not found, throws.
inline const std::vector<Row>& Rows(const Tables& table, const std::string& kind, size_t inputs) {
    const auto& rows = table.at(kind);
    for (const auto& row : rows) {
        EXPECT_GT(row.in.size(), inputs) << row.text;
    }
    return rows;
}

inline const std::vector<Row>& Rows(const std::string& kind, size_t inputs) {
    return Rows(Table(), kind, inputs);
}

// Within 2e-15 relative down to 1e-300, 1e-14 below; a true value below the
// normal extended range may come back as 0.
inline ::testing::AssertionResult Close(Real actual, Real expected, Real tolerance = 0) {
    const Real relative = tavik::planner::fabs(actual - expected) / tavik::planner::fabs(expected);
    Real allowed =
        tolerance > 0 ? tolerance : (tavik::planner::fabs(expected) >= 1e-300L ? 2e-15L : 1e-14L);
    if (expected == 0 ? actual == 0 : relative <= allowed) {
        return ::testing::AssertionSuccess();
    }
    if (actual == 0 && tavik::planner::fabs(expected) < planner::detail::kSmallestNormal) {
        return ::testing::AssertionSuccess();
    }
    std::ostringstream out;
    out.precision(21);
    out << actual << " vs " << expected << " (relative " << relative << ")";
    return ::testing::AssertionFailure() << out.str();
}

} // namespace tavik::reference
