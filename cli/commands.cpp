/*
 * Routes each subcommand to its answer. A table pairs each command's name, summary, help text and
 * accepted options with a handler. Every handler is Batched, which sends a --batch run to
 * QuestionBatch with the command's BatchCommand, and otherwise calls the function that answers one
 * question. Channels, traffic, blocking and table also choose between the calculator and planner
 * functions through CalculatorMode, which refuses any option given outside the calculator's
 * inputs. Help passages shared between commands are macros joined to each help string by adjacent
 * literal concatenation.
 */
#include "commands.h"

#include "calculator_commands.h"
#include "planner_commands.h"
#include "question_batch.h"

#include <algorithm>

namespace erlangb {

namespace {

// --calculator asks for the window's figures: then only the window's inputs
// may be given.
bool CalculatorMode(const Options& o, std::initializer_list<const char*> inputs) {
    // Without --calculator nothing is checked here; the planner function checks its own options.
    if (!o.flag("--calculator")) {
        return false;
    }
    // Every option name that was given is checked, and --calculator itself always passes. For
    // example, "channels --calculator --retry 0.1" fails with "--retry: not with --calculator,
    // which takes the window's inputs only".
    for (const std::string& name : o.given()) {
        if (name != "--calculator" &&
            std::find(inputs.begin(), inputs.end(), name) == inputs.end()) {
            throw UsageError(name +
                             ": not with --calculator, which takes the window's inputs only");
        }
    }
    // Reached only after every given name is either --calculator or in inputs.
    return true;
}

using tavik::planning::BatchCommand;

// --batch FILE asks the command's question once a row; else the command
// answers its one question.
template <BatchCommand command, void (*one)(const Options&, std::ostream&)>
void Batched(const Options& o, std::ostream& out) {
    // --batch wins over everything else: with it the one-question function is never called, and
    // QuestionBatch receives the whole option set along with the command's BatchCommand.
    if (o.has("--batch")) {
        QuestionBatch(command, o, out);
        return;
    }
    // one is a template argument, so each table entry gets its own instantiation, fixed at compile
    // time.
    one(o, out);
}

// The allowed list is exactly what CalculatorChannels reads: --traffic, --users, --per-user and
// --loss. So --calls, --hold, --ccs, --exact or --retry together with --calculator are usage
// errors here.
void Channels(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--traffic", "--users", "--per-user", "--loss"}) ? CalculatorChannels(o, out)
                                                                        : PlannerChannels(o, out);
}
// CalculatorTraffic reads --channels, --loss, --per-user and --exact, and only these are allowed
// beside --calculator.
void Traffic(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--channels", "--loss", "--per-user", "--exact"}) ? CalculatorTraffic(o, out)
                                                                         : PlannerTraffic(o, out);
}
// There is no --users here, so in calculator mode the blocking traffic must come from --traffic,
// which CalculatorBlocking requires.
void Blocking(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--channels", "--traffic", "--exact"}) ? CalculatorBlocking(o, out)
                                                              : PlannerBlocking(o, out);
}
// --json is not in the list, so a calculator table can only be text or CSV; the planner table
// accepts --json.
void Table(const Options& o, std::ostream& out) {
    CalculatorMode(o, {"--channels", "--loss", "--csv"}) ? CalculatorTable(o, out)
                                                         : PlannerTable(o, out);
}

// Help passages shared between commands' help strings. Each ends in "\n" and is pasted in by
// literal concatenation, so the help string adds any blank line between passages itself. This
// passage describes the four ways the traffic options give a traffic.
#define TAVIK_TRAFFIC_HELP                                                                         \
    "TRAFFIC is one of --traffic A (erlangs), --users U --per-user E (E erlangs\n"                 \
    "each), --calls C --hold H [--period T] (C calls of H seconds in T seconds,\n"                 \
    "default 3600) or --ccs X (hundred-call seconds per hour).\n"
// Used only by the four commands whose option lists carry --calculator: channels, traffic,
// blocking and table.
#define TAVIK_MODES_HELP                                                                           \
    "By default the figures are true to 15 digits at any size, with fractional\n"                  \
    "channels: channels, sources and traffic may each be up to 10^8, and an\n"                     \
    "answer past 10^8 is refused. --calculator gives the window's figures bit\n"                   \
    "for bit instead (its 1e-4 traffic search, its 1,474-channel range and its\n"                  \
    "messages).\n"
// Pasted into every command's help, matching the --json and --csv that every option list accepts.
#define TAVIK_OUTPUT_HELP                                                                          \
    "  --json      one JSON object (an array for tables), numbers in full\n"                       \
    "  --csv       comma-separated values with a header row\n"
// Used only by channels, traffic and blocking, the commands whose option lists carry --exact.
#define TAVIK_EXACT_HELP                                                                           \
    "  --exact     figures in full (the shortest text that reads back exactly)\n"
// Shared by agents and queue, the two commands that take --patience and describe it the same way;
// traffic describes its --patience in its own words.
#define TAVIK_PATIENCE_HELP                                                                        \
    "--patience P makes it Erlang A: callers hang up after P seconds on average\n"                 \
    "(see 'erlangb patience'), and P(abandon), the service level of answered\n"                    \
    "calls, the mean wait of all callers and the mean queue are given too.\n"
// Pasted into every command's help, as every option list starts with --batch.
#define TAVIK_BATCH_HELP                                                                           \
    "--batch FILE ('-' for stdin) asks the question once a row of a CSV whose\n"                   \
    "header names inputs by their options without '--' (traffic, per-user, ...),\n"                \
    "read as --intervals reads; a row's cell wins over the option, which stands\n"                 \
    "in for empty cells. Each row's line, inputs and answers; a row without an\n"                  \
    "answer in its model says why and the status is 1, or 2 for inputs outside\n"                  \
    "the model's domain (see erlangb(1)).\n"
// Shared by agents and queue. The traffic entry states the same rule for the staff to schedule in
// its own text.
#define TAVIK_QUEUE_HELP                                                                           \
    "--hold H is the mean handling time and --answer-time W the answer time of the\n"              \
    "service level, both in seconds. The staff to schedule is ceil(N / (1 - Z)),\n"                \
    "Z the --shrinkage (default 0).\n"

// Each entry holds the command's name, a one-line summary, the full help, the options it accepts,
// and its handler. Every handler is Batched with the BatchCommand of the same name, so each
// command answers one question, or one per row with --batch. The help's usage lines and the option
// list must stay in step: an option named in the help but missing from the list is one the command
// cannot take. Only channels, traffic, blocking and table list --calculator, the four that call
// CalculatorMode.
const Command kCommands[] = {
    {"channels",
     "the channels needed for a traffic at a loss",
     "Usage: erlangb channels TRAFFIC [--loss G] [--retry R | --sources S] [--around K]\n"
     "                        [--json | --csv] [--exact] [--calculator]"
     "\n       erlangb channels --batch FILE [--OPTION VALUE ...] [--json | --csv] [--exact]\n\n"
     "The smallest number of channels whose blocking does not exceed the loss G\n"
     "(default 0.05), and in brackets the fractional count that meets G exactly.\n"
     "--retry R: blocked calls retry with probability R (Extended Erlang B);\n"
     "--sources S: S sources offer the traffic (Engset, call congestion).\n"
     "--around K: a table of the K counts either side, the answer marked.\n\n" TAVIK_TRAFFIC_HELP
     "\n" TAVIK_OUTPUT_HELP TAVIK_EXACT_HELP "\n" TAVIK_MODES_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch", "--traffic", "--users", "--per-user", "--calls", "--hold", "--period", "--ccs",
      "--loss", "--retry", "--sources", "--around", "--json!", "--csv!", "--exact!",
      "--calculator!"},
     Batched<BatchCommand::Channels, Channels>},
    {"traffic",
     "the traffic a number of channels or agents carries",
     "Usage: erlangb traffic --channels N [--loss G] [--per-user E] [--retry R | --sources S]\n"
     "                       [--json | --csv] [--exact] [--calculator]\n"
     "       erlangb traffic --agents N --hold H [--answer-time W] [--patience P]\n"
     "                       [--service-level L] [--asa Q] [--max-abandon B]\n"
     "                       [--max-occupancy O] [--period T] [--shrinkage Z]\n"
     "                       [--json | --csv] [--exact]"
     "\n       erlangb traffic --batch FILE [--OPTION VALUE ...] [--json | --csv] [--exact]\n\n"
     "The largest offered traffic whose blocking on N channels does not exceed the\n"
     "loss G (default 0.05), in four decimals; N may be fractional. With --per-user,\n"
     "a second line gives the users of E erlangs each that traffic supports. With\n"
     "--retry, the fresh traffic before retries; with --sources, the total traffic\n"
     "of the sources.\n\n"
     "With --agents, the largest offered traffic that N agents answering calls of\n"
     "H seconds take while they answer the share L within W seconds, keep the mean\n"
     "speed of answer within Q seconds and the occupancy at most O (Erlang C, N\n"
     "above the traffic, N may be fractional), and with --patience while at most\n"
     "the share B of callers hang up (Erlang A, N whole, the traffic may exceed\n"
     "it). At least one target is needed; L needs W. Then the calls of H seconds\n"
     "per T seconds (default 3600) that traffic is, and the figures there:\n"
     "P(wait), service level, ASA, occupancy and the staff to schedule. N are the\n"
     "agents answering, as in 'erlangb queue': the staff to schedule is\n"
     "ceil(N / (1 - Z)), Z the --shrinkage (default 0).\n\n" TAVIK_OUTPUT_HELP TAVIK_EXACT_HELP
     "\n" TAVIK_MODES_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch",         "--channels", "--loss",          "--per-user", "--retry",
      "--sources",       "--agents",   "--hold",          "--period",   "--answer-time",
      "--service-level", "--asa",      "--max-occupancy", "--patience", "--max-abandon",
      "--shrinkage",     "--json!",    "--csv!",          "--exact!",   "--calculator!"},
     Batched<BatchCommand::Traffic, Traffic>},
    {"blocking",
     "the blocking of a number of channels at a traffic",
     "Usage: erlangb blocking --channels N TRAFFIC [--retry R | --sources S]\n"
     "                        [--json | --csv] [--exact] [--calculator]"
     "\n       erlangb blocking --batch FILE [--OPTION VALUE ...] [--json | --csv] [--exact]\n\n"
     "The Erlang B blocking probability of N channels, to six significant digits.\n"
     "With --retry, also the offered traffic with retries and the traffic lost;\n"
     "with --sources, the call and the time congestion.\n\n" TAVIK_TRAFFIC_HELP
     "\n" TAVIK_OUTPUT_HELP TAVIK_EXACT_HELP "\n" TAVIK_MODES_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch", "--channels", "--traffic", "--users", "--per-user", "--calls", "--hold",
      "--period", "--ccs", "--retry", "--sources", "--json!", "--csv!", "--exact!",
      "--calculator!"},
     Batched<BatchCommand::Blocking, Blocking>},
    {"table",
     "the Erlang B table: traffic per channel count and loss",
     "Usage: erlangb table [--channels FROM-TO] [--loss G1,G2,...] [--retry R | --sources S]\n"
     "                     [--json | --csv] [--calculator]"
     "\n       erlangb table --batch FILE [--OPTION VALUE ...] [--json | --csv]\n\n"
     "The Erlang B table: a row per channel count (default 1-100), a column per\n"
     "loss (default 0.01,0.02,0.05), each cell the offered traffic in four\n"
     "decimals; \"-\" where no traffic meets the loss, and with --sources where\n"
     "the channels are as many as the sources or more.\n\n" TAVIK_OUTPUT_HELP "\n" TAVIK_MODES_HELP
     "\n" TAVIK_BATCH_HELP,
     {"--batch", "--channels", "--loss", "--retry", "--sources", "--csv!", "--json!",
      "--calculator!"},
     Batched<BatchCommand::Table, Table>},
    {"agents",
     "the agents an Erlang C or A queue needs for its targets",
     "Usage: erlangb agents TRAFFIC --hold H [--answer-time W] [--patience P]\n"
     "                      [--service-level L] [--asa Q] [--max-abandon B]\n"
     "                      [--max-occupancy O] [--shrinkage Z] [--around K] [--json | --csv]\n"
     "       erlangb agents --intervals FILE.csv [--answer-time W] [--patience P]\n"
     "                      [--service-level L] [--asa Q] [--max-abandon B]\n"
     "                      [--max-occupancy O] [--shrinkage Z] [--period T]\n"
     "                      [--concurrency K] [--concurrency-factor F]\n"
     "                      [--start empty|steady] [--json | --csv]"
     "\n       erlangb agents --batch FILE [--OPTION VALUE ...] [--json | --csv]\n\n"
     "The fewest agents that answer the share L of calls within W seconds, keep\n"
     "the mean speed of answer within Q seconds and the occupancy at most O,\n"
     "with the figures at that count: P(wait), service level, ASA, occupancy and\n"
     "the staff to schedule. At least one target is needed; L needs W, and\n"
     "without W no service level is given.\n\n" TAVIK_TRAFFIC_HELP
     "\n" TAVIK_QUEUE_HELP TAVIK_PATIENCE_HELP
     "With --patience, also at most the share B of callers hang up (--max-abandon),\n"
     "and Erlang C's count for the same targets is given beside the answer.\n"
     "\n--intervals reads a CSV with the columns interval, calls and hold (seconds),\n"
     "'-' for stdin, and staffs every interval; there the period T defaults to\n"
     "1800 s, and the output gives the period in force. Rows with a patience\n"
     "(seconds) in an optional column patience, and with --patience all rows\n"
     "without one, are staffed with Erlang A. Optional columns interval_minutes\n"
     "(15, 30 or 60), queue, open (0 for a closed interval) and the row's own\n"
     "service_level, answer_time and asa; ',', ';' or tabs between cells, UTF-8\n"
     "or UTF-16 with its byte order mark, up to 256 MiB (a --batch file 64 MiB).\n"
     "--concurrency K: agents handle K contacts at once (chats), each taking\n"
     "h / f(K) of their time, f = 1, 1.7, 2.5, 2.9, 3.5 for K = 1 to 5 by\n"
     "convention, or --concurrency-factor F of one's own (at most K); columns\n"
     "concurrency and concurrency_factor give a row's own.\n"
     "Each row gives two sets of figures. The first (service level, ASA, ...)\n"
     "treats the interval on its own, as if it went on for ever at its traffic.\n"
     "The true figures (true service level, true P(wait), true ASA, true\n"
     "P(abandon), true occupancy, queue at end) follow the day as it unfolds:\n"
     "each queue's rows, in the file's order, are one day, and the callers still\n"
     "waiting at an interval's end are there when the next begins. Where the\n"
     "agents drop, calls in service above the new count go back to the head of\n"
     "the queue. A closed row ends the day; the next open row starts empty, or\n"
     "with --start steady (for a file that begins mid-day) in the load its own\n"
     "traffic would settle to. The totals give the true service level and ASA,\n"
     "calls-weighted, and the intervals whose true service level is below "
     "target.\n\n" TAVIK_OUTPUT_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch",
      "--traffic",
      "--users",
      "--per-user",
      "--calls",
      "--ccs",
      "--period",
      "--hold",
      "--answer-time",
      "--service-level",
      "--asa",
      "--max-occupancy",
      "--shrinkage",
      "--around",
      "--intervals",
      "--patience",
      "--max-abandon",
      "--concurrency",
      "--concurrency-factor",
      "--start",
      "--json!",
      "--csv!"},
     Batched<BatchCommand::Agents, Agents>},
    {"queue",
     "the Erlang C or A figures of a number of agents",
     "Usage: erlangb queue --agents N TRAFFIC --hold H --answer-time W [--patience P]\n"
     "                     [--shrinkage Z] [--around K] [--json | --csv]"
     "\n       erlangb queue --batch FILE [--OPTION VALUE ...] [--json | --csv]\n\n"
     "P(wait), service level within W seconds, ASA, occupancy and the staff to\n"
     "schedule for N agents answering the traffic. N may be fractional, for\n"
     "positions shared between queues (Erlang C only).\n\n" TAVIK_TRAFFIC_HELP
     "\n" TAVIK_QUEUE_HELP TAVIK_PATIENCE_HELP "\n" TAVIK_OUTPUT_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch", "--agents", "--traffic", "--users", "--per-user", "--calls", "--ccs", "--period",
      "--hold", "--answer-time", "--shrinkage", "--around", "--patience", "--json!", "--csv!"},
     Batched<BatchCommand::Queue, Queue>},
    {"patience",
     "the mean patience of callers from their abandonment",
     "Usage: erlangb patience --abandoned A --mean-wait S [--json | --csv]"
     "\n       erlangb patience --batch FILE [--OPTION VALUE ...] [--json | --csv]\n\n"
     "The mean patience in seconds of callers of whom the share A hung up while\n"
     "all callers, those who hung up included, waited S seconds on average: in\n"
     "Erlang A the share who hang up is the mean wait over the mean "
     "patience.\n\n" TAVIK_OUTPUT_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch", "--abandoned", "--mean-wait", "--json!", "--csv!"},
     Batched<BatchCommand::Patience, Patience>},
    {"overflow",
     "overflow traffic and the overflow group behind primary groups",
     "Usage: erlangb overflow --channels N --traffic A [--json | --csv]\n"
     "       erlangb overflow --parcel N:A [--parcel N:A ...] (--overflow-channels n | --loss G)\n"
     "                        [--method ert|rapp|hayward|exact] [--around K] [--json | --csv]\n"
     "       erlangb overflow --mean M --variance V (--overflow-channels n | --loss G)\n"
     "                        [--method ert|rapp|hayward] [--around K] [--json | --csv]"
     "\n       erlangb overflow --batch FILE [--OPTION VALUE ...] [--json | --csv]\n\n"
     "With --channels, the mean, variance and peakedness of the traffic that\n"
     "overflows N channels (real) offered A erlangs.\n\n"
     "With parcels, each A erlangs offered to its own group of N channels, the\n"
     "calls they overflow go to a shared overflow group: its loss with n\n"
     "channels (the traffic lost over the traffic offered to it), or the fewest\n"
     "channels whose loss is at most G. --mean and --variance give the overflow's\n"
     "moments in place of the parcels. The methods: ert, the equivalent random\n"
     "group (Wilkinson), the default; rapp, Rapp's approximation of it; hayward;\n"
     "exact, the Markov chain of up to three parcels (at most 2000000 states).\n"
     "--around K gives the loss of every method for the K groups either "
     "side.\n\n" TAVIK_OUTPUT_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch", "--channels", "--traffic", "--parcel+", "--mean", "--variance",
      "--overflow-channels", "--loss", "--method", "--around", "--json!", "--csv!"},
     Batched<BatchCommand::Overflow, Overflow>},
    {"offered",
     "the offered traffic behind a measured carried traffic",
     "Usage: erlangb offered --carried Y --channels N [--retry R] [--json | --csv]"
     "\n       erlangb offered --batch FILE [--OPTION VALUE ...] [--json | --csv]\n\n"
     "The traffic that, offered to N channels (real), is carried as Y erlangs:\n"
     "one answer for every Y below N, up to saturation. With --retry, the share\n"
     "R of blocked calls tries again: the total offered carries Y, and the\n"
     "offered traffic is the fresh calls among it.\n\n" TAVIK_OUTPUT_HELP "\n" TAVIK_BATCH_HELP,
     {"--batch", "--carried", "--channels", "--retry", "--json!", "--csv!"},
     Batched<BatchCommand::Offered, Offered>},
};

} // namespace

// The span views the static array, so it stays valid for the whole run, and callers see the
// commands in the table's order.
std::span<const Command> Commands() {
    return kCommands;
}

} // namespace erlangb
