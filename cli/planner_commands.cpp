/*
 * Writes the planner's answers to the channels, traffic and blocking commands, and provides the
 * writers that the other planner commands share. Each command builds its question from the options
 * with OptionQuestion and answers it with OptionAnswer. It then fills a FigureTable and hands it
 * to WriteTable for several rows, to WriteRecord for one row as a JSON object or CSV, or to
 * WriteBlock for a padded text block. Both --json and --exact switch the texts to full-precision
 * forms; otherwise the planner's rounded formats are used.
 */
#include "planner_commands.h"

#include "batch_answers.h"
#include "inputs.h"
#include "json_output.h"
#include "question_options.h"

#include <cmath>

namespace erlangb {

namespace planning = tavik::planning;
using planning::Model;

namespace {

// The model's figures of a channel count, as core describes them.
std::vector<Real> Values(const std::vector<planning::Figure>& figures, const planning::Figures& f) {
    // Each figure is read from f with an empty first argument, the same way WriteAround reads each
    // row.
    std::vector<Real> values;
    for (const planning::Figure& c : figures) {
        values.push_back(c.of({}, f));
    }
    return values;
}

void WriteAround(const planning::Question& q, const planning::Answer& a, const Options& o,
                 std::ostream& out) {
    // The columns are the model's table figures, plus a trailing "answer" column marking the row
    // that answers the question.
    const std::vector<planning::Figure> figures = planning::TableFigures(q.model);
    FigureTable table;
    for (const planning::Figure& c : figures) {
        table.headers.emplace_back(c.header);
        table.keys.emplace_back(c.key);
    }
    table.headers.push_back("answer");
    table.keys.push_back("answer");
    table.isText.assign(table.keys.size(), false);
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        const planning::Figures& f = a.rows[r];
        std::vector<std::string> cells;
        std::vector<double> numbers;
        for (const planning::Figure& c : figures) {
            // Each value yields both the rounded text from FigureText and the double kept for
            // JSON.
            const Real v = c.of({}, f);
            cells.push_back(FigureText(c, v));
            numbers.push_back(static_cast<double>(v));
        }
        const bool answer = static_cast<int>(r) == a.answerRow;
        cells.push_back(answer ? "*" : "");
        numbers.push_back(answer);
        table.cells.push_back(std::move(cells));
        table.numbers.push_back(std::move(numbers));
    }
    WriteTable(table, o, out);
}

// A queue's traffic: the traffic, its calls per period and the figures of
// the agents there, as core lists them for a traffic row.
void WriteQueueTraffic(const planning::BatchQuestion& b, const planning::BatchAnswer& a,
                       const Options& o, std::ostream& out) {
    // Kinds built from this one question decide which figures AnswerFigures lists for it.
    planning::QuestionKinds kinds;
    kinds.Add(b);
    FigureTable one;
    one.cells.emplace_back();
    one.numbers.emplace_back();
    // For --exact or --json, FigureText gets the value as a double with true; otherwise it gets
    // the extended value and its rounded form.
    const bool exact = o.flag("--exact") || o.flag("--json");
    for (const planning::Figure& c : planning::AnswerFigures(b.command, kinds)) {
        const Real v = c.of(a, a.answer.at);
        one.headers.emplace_back(c.header);
        one.keys.emplace_back(c.key);
        one.cells[0].push_back(exact ? FigureText(c, static_cast<double>(v), true)
                                     : FigureText(c, v));
        one.numbers[0].push_back(static_cast<double>(v));
    }
    one.isText.assign(one.keys.size(), false);
    WriteBlock(one, o, out);
}

} // namespace

void WriteTable(const FigureTable& table, const Options& o, std::ostream& out) {
    out << TableText(table, o.flag("--json"), o.flag("--csv"));
}

void WriteRecord(const FigureTable& table, const Options& o, std::ostream& out) {
    // Without --json this is always CSV, a header row and then the row. Callers here reach it only
    // when --json or --csv is set.
    if (!o.flag("--json")) {
        out << TableText(table, false, true);
        return;
    }
    out << RecordJson(table); // one answer is one object, not an array of one
}

void WriteBlock(const FigureTable& one, const Options& o, std::ostream& out) {
    if (o.flag("--json") || o.flag("--csv")) {
        WriteRecord(one, o, out);
        return;
    }
    // Each header, padded, then its text; seconds say so.
    std::size_t width = 0;
    for (const std::string& h : one.headers) {
        width = std::max(width, h.size());
    }
    for (std::size_t c = 0; c < one.headers.size(); ++c) {
        std::string name = one.headers[c];
        std::string unit;
        if (const std::size_t s = name.find(" (s)"); s != std::string::npos) {
            name.resize(s);
            unit = " s";
        }
        // Reads one row with a cell per header, so the table must hold exactly that shape.
        out << name << std::string(width + 2 - name.size(), ' ') << one.cells[0][c] << unit << '\n';
    }
}

void PlannerChannels(const Options& o, std::ostream& out) {
    planning::BatchQuestion b = OptionQuestion(planning::BatchCommand::Channels, o);
    // --around is read separately and set on the question before it is answered.
    b.question.around = ReadAround(o);
    const planning::Question& q = b.question;
    const planning::Answer a = OptionAnswer(b).answer;
    if (q.around > 0) {
        WriteAround(q, a, o, out);
        return;
    }
    // A NaN fractional means no fractional count: it is "-" in JSON or CSV, and the text line then
    // has no parenthesis.
    const bool hasFractional = !std::isnan(a.fractional);
    // The count is truncated toward zero for its integer text, while the JSON number keeps
    // a.value.
    const auto channels = static_cast<int64_t>(a.value);
    const bool exact = o.flag("--exact") || o.flag("--json"); // JSON is always in full
    const std::string fractional = !hasFractional ? "-"
                                   : exact        ? ShortestDouble(a.fractional)
                                                  : Erlangs(a.fractional);
    if (o.flag("--json") || o.flag("--csv")) {
        FigureTable table;
        table.headers = table.keys = {"channels", "fractional", "blocking"};
        table.isText.assign(3, false);
        table.cells = {{std::to_string(channels), fractional,
                        exact ? ShortestDouble(static_cast<double>(a.at.blocking))
                              : Probability(a.at.blocking)}};
        table.numbers = {{a.value, a.fractional, static_cast<double>(a.at.blocking)}};
        WriteRecord(table, o, out);
        return;
    }
    out << channels;
    if (hasFractional) {
        out << " (" << fractional << ")";
    }
    out << '\n';
}

void PlannerTraffic(const Options& o, std::ostream& out) {
    const planning::BatchQuestion b = OptionQuestion(planning::BatchCommand::Traffic, o);
    // Queue models write their figure block from the whole batch answer; the other models write
    // the traffic alone.
    if (planning::IsQueue(b.question.model)) {
        WriteQueueTraffic(b, OptionAnswer(b), o, out);
        return;
    }
    // Users are written only when a per-user figure was given: as a second column in JSON or CSV,
    // and as a second line in text.
    const bool withUsers = b.question.perUser.has_value();
    const planning::Answer a = OptionAnswer(b).answer;
    const bool exact = o.flag("--exact") || o.flag("--json");
    const std::string traffic = exact ? ShortestDouble(a.value) : Erlangs(a.value);
    if (o.flag("--json") || o.flag("--csv")) {
        FigureTable table;
        table.headers = table.keys = {"traffic"};
        table.cells = {{traffic}};
        table.numbers = {{a.value}};
        if (withUsers) {
            table.headers.push_back("users");
            table.keys.push_back("users");
            table.cells[0].push_back(ShortestDouble(a.users));
            table.numbers[0].push_back(a.users);
        }
        table.isText.assign(table.keys.size(), false);
        WriteRecord(table, o, out);
        return;
    }
    out << traffic << '\n';
    if (withUsers) {
        out << ShortestDouble(a.users) << '\n';
    }
}

void PlannerBlocking(const Options& o, std::ostream& out) {
    const planning::BatchQuestion b = OptionQuestion(planning::BatchCommand::Blocking, o);
    const planning::Question& q = b.question;
    const planning::Answer a = OptionAnswer(b).answer;
    // CountFigures sets the columns for the model. A single column is printed bare, and several
    // each carry their header.
    const std::vector<planning::Figure> columns = planning::CountFigures(q.model);
    const std::vector<Real> figures = Values(columns, a.at);
    const bool exact = o.flag("--exact") || o.flag("--json");
    std::vector<std::string> texts;
    for (std::size_t c = 0; c < figures.size(); ++c) {
        // With --exact or --json, ExactText writes the shortest text that reads back as the same
        // extended value.
        texts.push_back(exact ? ExactText(figures[c]) : FigureText(columns[c], figures[c]));
    }
    if (o.flag("--json") || o.flag("--csv")) {
        FigureTable table;
        for (const planning::Figure& c : columns) {
            table.headers.emplace_back(c.header);
            table.keys.emplace_back(c.key);
        }
        table.isText.assign(table.keys.size(), false);
        table.cells = {texts};
        table.numbers.emplace_back();
        for (Real v : figures) {
            table.numbers[0].push_back(static_cast<double>(v));
        }
        WriteRecord(table, o, out);
        return;
    }
    for (std::size_t c = 0; c < figures.size(); ++c) {
        // A lone Erlang B blocking is the bare number, as scripts read it.
        out << (figures.size() > 1 ? std::string(columns[c].header) + " " : "") << texts[c] << '\n';
    }
}

} // namespace erlangb
