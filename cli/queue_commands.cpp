#include "erlangb.h"
#include "inputs.h"
#include "interval_batch.h"
#include "json_output.h"
#include "planner_commands.h"
#include "tavik/planning/intervals.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace erlangb {

namespace planning = tavik::planning;

namespace {

// A queue's question besides its traffic: hold, answer time, shrinkage;
// callers who hang up after --patience seconds on average make it Erlang A.
planning::Question ReadQueue(const Options& o, planning::Goal goal) {
    o.require("--hold");
    if (goal == planning::Goal::Figures || o.has("--service-level")) {
        o.require("--answer-time"); // staffing for an ASA or an occupancy needs none
    }
    planning::Question q;
    q.model = o.has("--patience") ? planning::Model::ErlangA : planning::Model::ErlangC;
    q.goal = goal;
    q.handlingTime = o.number("--hold");
    q.answerTime = o.number("--answer-time", "0");
    q.shrinkage = o.number("--shrinkage", "0");
    if (q.model == planning::Model::ErlangA) {
        q.patience = o.number("--patience");
    }
    return q;
}

// The targets; --max-abandon only where callers hang up.
void ReadTargets(const Options& o, planning::Question& q, bool hangUps) {
    if (o.has("--service-level")) {
        q.serviceLevel = o.number("--service-level");
    }
    if (o.has("--asa")) {
        q.asa = o.number("--asa");
    }
    if (o.has("--max-occupancy")) {
        q.maxOccupancy = o.number("--max-occupancy");
    }
    if (o.has("--max-abandon")) {
        if (!hangUps) {
            throw UsageError("--max-abandon: only with --patience, for callers who hang up");
        }
        q.maxAbandon = o.number("--max-abandon");
    }
}

// Without an answer time there is no service level to give.
void WithoutServiceLevel(planning::Figures& f) {
    f.serviceLevel = f.serviceLevelAnswered = planning::kNone;
}

// A figure the row's model has not: Erlang C's rows in a table with Erlang A's.
std::string OrDash(Real v, std::string (*text)(Real)) {
    return tavik::planner::isnan(v) ? "-" : text(v);
}

// One figure of a queue: its text header, JSON key, text and value.
struct Column {
    const char* header;
    const char* key;
    std::string (*text)(const planning::Figures&);
    double (*value)(const planning::Figures&);
};

const Column kAgents{"agents", "agents", [](const planning::Figures& f) { return Count(f.count); },
                     [](const planning::Figures& f) { return f.count; }};
const Column kWait{"P(wait)", "wait_probability",
                   [](const planning::Figures& f) { return Probability(f.blocking); },
                   [](const planning::Figures& f) { return static_cast<double>(f.blocking); }};
const Column kAbandon{"P(abandon)", "abandon_probability",
                      [](const planning::Figures& f) { return OrDash(f.abandon, Probability); },
                      [](const planning::Figures& f) { return static_cast<double>(f.abandon); }};
const Column kLevel{"service level", "service_level",
                    [](const planning::Figures& f) { return OrDash(f.serviceLevel, Probability); },
                    [](const planning::Figures& f) { return static_cast<double>(f.serviceLevel); }};
const Column kLevelAnswered{
    "answered level", "service_level_answered",
    [](const planning::Figures& f) { return OrDash(f.serviceLevelAnswered, Probability); },
    [](const planning::Figures& f) { return static_cast<double>(f.serviceLevelAnswered); }};
const Column kAsa{"ASA (s)", "asa", [](const planning::Figures& f) { return Seconds(f.asa); },
                  [](const planning::Figures& f) { return static_cast<double>(f.asa); }};
const Column kMeanWait{"mean wait (s)", "mean_wait",
                       [](const planning::Figures& f) { return OrDash(f.meanWait, Seconds); },
                       [](const planning::Figures& f) { return static_cast<double>(f.meanWait); }};
const Column kQueue{"queue", "queue_length",
                    [](const planning::Figures& f) { return OrDash(f.queueLength, Probability); },
                    [](const planning::Figures& f) { return static_cast<double>(f.queueLength); }};
const Column kOccupancy{"occupancy", "occupancy",
                        [](const planning::Figures& f) { return Probability(f.occupancy); },
                        [](const planning::Figures& f) { return f.occupancy; }};
const Column kScheduled{"scheduled", "scheduled",
                        [](const planning::Figures& f) { return Count(f.scheduled); },
                        [](const planning::Figures& f) { return f.scheduled; }};

std::vector<Column> ColumnsOf(planning::Model model) {
    if (model == planning::Model::ErlangA) {
        return {kAgents, kWait,     kAbandon, kLevel,     kLevelAnswered,
                kAsa,    kMeanWait, kQueue,   kOccupancy, kScheduled};
    }
    return {kAgents, kWait, kLevel, kAsa, kOccupancy, kScheduled};
}

// The table's header and keys: the leading columns, then the queue's.
void AddColumns(FigureTable& table, planning::Model model) {
    for (const Column& c : ColumnsOf(model)) {
        table.headers.emplace_back(c.header);
        table.keys.emplace_back(c.key);
    }
    table.isText.resize(table.keys.size(), false);
}

void AddRow(FigureTable& table, planning::Model model, const planning::Figures& f,
            std::vector<std::string> cells = {}, std::vector<double> numbers = {}) {
    for (const Column& c : ColumnsOf(model)) {
        cells.push_back(c.text(f));
        numbers.push_back(c.value(f));
    }
    table.cells.push_back(std::move(cells));
    table.numbers.push_back(std::move(numbers));
}

// The figures of the answer; for Erlang A staffing, Erlang C's count for the
// same targets beside it.
void WriteFigures(planning::Model model, const planning::Figures& f, double erlangC,
                  const Options& o, std::ostream& out) {
    FigureTable one;
    AddColumns(one, model);
    AddRow(one, model, f);
    if (!std::isnan(erlangC)) {
        one.headers.emplace_back("Erlang C");
        one.keys.emplace_back("erlang_c_agents");
        one.isText.push_back(false);
        one.cells[0].push_back(Count(erlangC));
        one.numbers[0].push_back(erlangC);
    }
    WriteBlock(one, o, out);
}

// The counts either side of the answer, down to the smallest stable count.
void WriteAround(planning::Model model, const planning::Answer& a, const Options& o,
                 std::ostream& out) {
    FigureTable table;
    AddColumns(table, model);
    table.headers.push_back("answer");
    table.keys.push_back("answer");
    table.isText.assign(table.keys.size(), false);
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        const bool answer = static_cast<int>(r) == a.answerRow;
        AddRow(table, model, a.rows[r]);
        table.cells.back().push_back(answer ? "*" : "");
        table.numbers.back().push_back(answer);
    }
    WriteTable(table, o, out);
}

// Solves, then writes the figures or the table around the answer.
void Answer(const planning::Question& q, const std::string& trafficOption, const Options& o,
            std::ostream& out) {
    planning::Answer a = Refusing(trafficOption, [&] { return planning::Solve(q); });
    if (!o.has("--answer-time")) {
        WithoutServiceLevel(a.at);
        for (planning::Figures& f : a.rows) {
            WithoutServiceLevel(f);
        }
    }
    if (q.around > 0) {
        WriteAround(q.model, a, o, out);
        return;
    }
    WriteFigures(q.model, a.at, a.erlangC, o, out);
}

} // namespace

void Agents(const Options& o, std::ostream& out) {
    if (o.has("--intervals")) {
        IntervalBatch(o, out);
        return;
    }
    const TrafficInput t = ReadTraffic(o);
    planning::Question q = ReadQueue(o, planning::Goal::Count);
    q.traffic = t.given;
    ReadTargets(o, q, q.model == planning::Model::ErlangA);
    RequireTarget(o);
    q.around = ReadAround(o);
    Answer(q, t.option, o, out);
}

void Queue(const Options& o, std::ostream& out) {
    o.require("--agents");
    const double agents = o.number("--agents");
    const TrafficInput t = ReadTraffic(o);
    planning::Question q = ReadQueue(o, planning::Goal::Figures);
    q.channels = agents;
    q.traffic = t.given;
    q.around = ReadAround(o);
    Answer(q, t.option, o, out);
}

// The mean patience of callers from the share who hung up and the mean
// wait of all callers.
void Patience(const Options& o, std::ostream& out) {
    o.require("--abandoned");
    o.require("--mean-wait");
    const double share = o.number("--abandoned"), wait = o.number("--mean-wait");
    const double patience =
        Refusing("--abandoned", [&] { return planning::PatienceOf(share, wait); });
    if (o.flag("--json") || o.flag("--csv")) {
        FigureTable table;
        table.headers = table.keys = {"patience"};
        table.isText = {false};
        table.cells = {{Seconds(patience)}};
        table.numbers = {{patience}};
        WriteRecord(table, o, out);
        return;
    }
    out << Seconds(patience) << " s\n";
}

} // namespace erlangb
