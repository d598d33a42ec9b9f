#include "batch_answers.h"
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

// The table's header and keys: the leading columns, then the queue's.
void AddColumns(FigureTable& table, planning::Model model) {
    for (const planning::Figure& c : planning::CountFigures(model)) {
        table.headers.emplace_back(c.header);
        table.keys.emplace_back(c.key);
    }
    table.isText.resize(table.keys.size(), false);
}

void AddRow(FigureTable& table, planning::Model model, const planning::Figures& f) {
    std::vector<std::string> cells;
    std::vector<double> numbers;
    for (const planning::Figure& c : planning::CountFigures(model)) {
        const Real v = c.of({}, f);
        cells.push_back(FigureText(c, v));
        numbers.push_back(static_cast<double>(v));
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
