// Interval files for staffing batches: a header row naming the columns
// interval, calls and hold (in any order, other columns ignored), then one
// row per interval, hold in seconds. Blank lines are skipped; CR LF is fine.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace erlangb {

struct Interval {
    int line = 0;
    std::string name;
    double calls = 0, hold = 0;
};

// Every interval of the text; a bad row adds "NAME:LINE: column COL: why"
// to problems instead, and reading goes on so that all are reported.
std::vector<Interval> ReadIntervals(std::istream& in, const std::string& name,
                                    std::vector<std::string>& problems);

} // namespace erlangb
