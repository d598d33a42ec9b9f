#include "commands.h"

#include "calculator_commands.h"
#include "planner_commands.h"

#include <algorithm>

namespace erlangb {

namespace {

// --calculator asks for the window's figures: then only the window's inputs
// may be given.
bool CalculatorMode(const Options& o, std::initializer_list<const char*> inputs) {
    if (!o.flag("--calculator")) {
        return false;
    }
    for (const std::string& name : o.given()) {
        if (name != "--calculator" &&
            std::find(inputs.begin(), inputs.end(), name) == inputs.end()) {
            throw UsageError(name +
                             ": not with --calculator, which takes the window's inputs only");
        }
    }
    return true;
}

void Channels(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--traffic", "--users", "--per-user", "--loss"}) ? CalculatorChannels(o, out)
                                                                        : PlannerChannels(o, out);
}
void Traffic(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--channels", "--loss", "--per-user", "--exact"}) ? CalculatorTraffic(o, out)
                                                                         : PlannerTraffic(o, out);
}
void Blocking(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--channels", "--traffic", "--exact"}) ? CalculatorBlocking(o, out)
                                                              : PlannerBlocking(o, out);
}
void Table(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--channels", "--loss", "--csv"}) ? CalculatorTable(o, out)
                                                         : PlannerTable(o, out);
}

#define TAVIK_TRAFFIC_HELP                                                                         \
    "The traffic is one of --traffic A (erlangs), --users U --per-user P,\n"                       \
    "--calls C --hold S [--period T] (T in seconds, default 3600) or --ccs X.\n"
#define TAVIK_MODES_HELP                                                                           \
    "By default the figures are true to 15 digits at any size, with fractional\n"                  \
    "channels; --calculator gives the window's figures bit for bit instead (its\n"                 \
    "1e-4 traffic search, its 1,474-channel range and its messages).\n"

const Command kCommands[] = {
    {"channels",
     "the channels needed for a traffic at a loss",
     "Usage: erlangb channels TRAFFIC [--loss G] [--retry R | --sources S] [--around K]\n"
     "                        [--json] [--exact] [--calculator]\n\n"
     "The smallest number of channels whose blocking does not exceed the loss G\n"
     "(default 0.05), and in brackets the fractional count that meets G exactly.\n"
     "--retry R: blocked calls retry with probability R (Extended Erlang B);\n"
     "--sources S: S sources offer the traffic (Engset, call congestion).\n"
     "--around K: a table of the K counts either side, the answer marked.\n\n" TAVIK_TRAFFIC_HELP
     "\n" TAVIK_MODES_HELP,
     {"--traffic", "--users", "--per-user", "--calls", "--hold", "--period", "--ccs", "--loss",
      "--retry", "--sources", "--around", "--json!", "--csv!", "--exact!", "--calculator!"},
     Channels},
    {"traffic",
     "the traffic a number of channels carries at a loss",
     "Usage: erlangb traffic --channels N [--loss G] [--per-user P] [--retry R | --sources S]\n"
     "                       [--json] [--exact] [--calculator]\n\n"
     "The largest offered traffic whose blocking on N channels does not exceed the\n"
     "loss G (default 0.05), in four decimals; N may be fractional. With --per-user,\n"
     "a second line gives the users that traffic supports. With --retry, the fresh\n"
     "traffic before retries; with --sources, the total traffic of the sources.\n\n"
     "  --exact     the value in full (the shortest text that reads back "
     "exactly)\n\n" TAVIK_MODES_HELP,
     {"--channels", "--loss", "--per-user", "--retry", "--sources", "--json!", "--exact!",
      "--calculator!"},
     Traffic},
    {"blocking",
     "the blocking of a number of channels at a traffic",
     "Usage: erlangb blocking --channels N TRAFFIC [--retry R | --sources S]\n"
     "                        [--json] [--exact] [--calculator]\n\n"
     "The Erlang B blocking probability of N channels, to six significant digits.\n"
     "With --retry, also the offered traffic with retries and the traffic lost;\n"
     "with --sources, the call and the time congestion.\n\n" TAVIK_TRAFFIC_HELP
     "\n  --exact     the value in full (the shortest text that reads back "
     "exactly)\n\n" TAVIK_MODES_HELP,
     {"--channels", "--traffic", "--users", "--per-user", "--calls", "--hold", "--period", "--ccs",
      "--retry", "--sources", "--json!", "--exact!", "--calculator!"},
     Blocking},
    {"table",
     "the Erlang B table: traffic per channel count and loss",
     "Usage: erlangb table [--channels FROM-TO] [--loss G1,G2,...] [--retry R | --sources S]\n"
     "                     [--csv | --json] [--calculator]\n\n"
     "The Erlang B table: a row per channel count (default 1-100), a column per\n"
     "loss (default 0.01,0.02,0.05), each cell the offered traffic in four\n"
     "decimals; \"-\" where no traffic meets the loss.\n\n"
     "  --csv       comma-separated values with a header row\n\n" TAVIK_MODES_HELP,
     {"--channels", "--loss", "--retry", "--sources", "--csv!", "--json!", "--calculator!"},
     Table},
    {"agents",
     "the agents an Erlang C queue needs for its targets",
     "Usage: erlangb agents (--traffic A | --calls C [--period T]) --hold S --answer-time T\n"
     "                      [--service-level P] [--asa S] [--max-occupancy O]\n"
     "                      [--shrinkage s] [--around K] [--json | --csv]\n"
     "       erlangb agents --intervals FILE.csv --answer-time T [targets] [--period T]\n\n"
     "The fewest agents that answer the share P of calls within T seconds, keep\n"
     "the mean speed of answer within S seconds and the occupancy at most O,\n"
     "with the figures at that count: P(wait), service level, ASA, occupancy and\n"
     "the staff to schedule, ceil(agents / (1 - s)). --hold is the mean handling\n"
     "time in seconds. --intervals reads a CSV with the columns interval, calls\n"
     "and hold (seconds), '-' for stdin, and staffs every interval; its --period\n"
     "defaults to 1800 s.\n",
     {"--traffic", "--users", "--per-user", "--calls", "--ccs", "--period", "--hold",
      "--answer-time", "--service-level", "--asa", "--max-occupancy", "--shrinkage", "--around",
      "--intervals", "--json!", "--csv!"},
     Agents},
    {"queue",
     "the Erlang C figures of a number of agents",
     "Usage: erlangb queue --agents N (--traffic A | --calls C [--period T]) --hold S\n"
     "                     --answer-time T [--shrinkage s] [--around K] [--json | --csv]\n\n"
     "P(wait), service level within T seconds, ASA, occupancy and the staff to\n"
     "schedule for N agents answering A erlangs with a mean handling time of S s.\n",
     {"--agents", "--traffic", "--users", "--per-user", "--calls", "--ccs", "--period", "--hold",
      "--answer-time", "--shrinkage", "--around", "--json!", "--csv!"},
     Queue},
};

} // namespace

std::span<const Command> Commands() {
    return kCommands;
}

} // namespace erlangb
