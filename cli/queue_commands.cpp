#include "erlangb.h"
#include "inputs.h"
#include "interval_batch.h"
#include "json_output.h"
#include "planner_commands.h"
#include "question_options.h"
#include "tavik/planning/intervals.h"

#include <algorithm>
#include <cmath>
#include <sstream>

namespace erlangb {

namespace planning = tavik::planning;

namespace {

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
void Answer(planning::BatchQuestion b, const Options& o, std::ostream& out) {
    b.question.around = ReadAround(o);
    const planning::Answer a = OptionAnswer(b).answer;
    if (b.question.around > 0) {
        WriteAround(b.question.model, a, o, out);
        return;
    }
    WriteFigures(b.question.model, a.at, a.erlangC, o, out);
}

} // namespace

void Agents(const Options& o, std::ostream& out) {
    if (o.has("--intervals")) {
        IntervalBatch(o, out);
        return;
    }
    Answer(OptionQuestion(planning::BatchCommand::Agents, o), o, out);
}

void Queue(const Options& o, std::ostream& out) {
    Answer(OptionQuestion(planning::BatchCommand::Queue, o), o, out);
}

// The mean patience of callers from the share who hung up and the mean
// wait of all callers.
void Patience(const Options& o, std::ostream& out) {
    const double patience =
        OptionAnswer(OptionQuestion(planning::BatchCommand::Patience, o)).patience;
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
