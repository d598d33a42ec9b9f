// erlangb's planner figures: Erlang B at any size and for real channel
// counts, Extended Erlang B with --retry and Engset with --sources, true to
// 15 digits; and Erlang C staffing with agents and queue.
#pragma once

#include "options.h"

#include <ostream>

namespace erlangb {

void PlannerChannels(const Options& o, std::ostream& out);
void PlannerTraffic(const Options& o, std::ostream& out);
void PlannerBlocking(const Options& o, std::ostream& out);
void PlannerTable(const Options& o, std::ostream& out);

void Agents(const Options& o, std::ostream& out);
void Queue(const Options& o, std::ostream& out);

// A figure table, row by row, as text columns, CSV or a JSON array of
// objects; keys name the columns in JSON, headers in text and CSV.
struct FigureTable {
    std::vector<std::string> headers, keys;
    std::vector<std::vector<std::string>> cells; // text form, "-" for none
    std::vector<std::vector<double>> numbers;    // JSON form, NaN for none
    std::vector<bool> isText;                    // columns written as JSON strings
};
void WriteTable(const FigureTable& table, const Options& o, std::ostream& out);

} // namespace erlangb
