// erlangb's planner figures: Erlang B at any size and for real channel
// counts, Extended Erlang B with --retry and Engset with --sources, true to
// 15 digits; and Erlang C staffing with agents and queue.
#pragma once

#include "options.h"
#include "output.h"

#include <ostream>

namespace erlangb {

void PlannerChannels(const Options& o, std::ostream& out);
void PlannerTraffic(const Options& o, std::ostream& out);
void PlannerBlocking(const Options& o, std::ostream& out);
void PlannerTable(const Options& o, std::ostream& out);

void Agents(const Options& o, std::ostream& out);
void Queue(const Options& o, std::ostream& out);
void Patience(const Options& o, std::ostream& out);

// The table as --json or --csv ask, else as text columns.
void WriteTable(const FigureTable& table, const Options& o, std::ostream& out);
// One row of figures: a JSON object, or CSV with its header row.
void WriteRecord(const FigureTable& table, const Options& o, std::ostream& out);
// One row of figures as WriteRecord for --json and --csv, else a block of
// lines, each header padded and its figure ("ASA (s)" as "ASA  7.84 s").
void WriteBlock(const FigureTable& one, const Options& o, std::ostream& out);

void Overflow(const Options& o, std::ostream& out);
void Offered(const Options& o, std::ostream& out);

} // namespace erlangb
