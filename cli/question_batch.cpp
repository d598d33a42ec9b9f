/*
 * Answers a command's question for each row of a CSV file, in two passes. CheckRows reads every
 * row first, so bad rows are raised before any output and the input columns, answer columns and
 * starting widths are known; a file of no more than kBlockRows rows keeps its rows from that pass.
 * QuestionBatch then writes the header and answers the rows block by block through WriteBlock.
 * WriteBlock solves a block's rows in parallel and writes them in file order as aligned text, CSV
 * or one JSON array. Failed rows are written with their reason and counted, and the counts are
 * raised as an error only after all output.
 */
#include "question_batch.h"

#include "batch_answers.h"
#include "batch_blocks.h"
#include "batch_input.h"
#include "json_output.h"
#include "output.h"
#include "question_options.h"
#include "tavik/planning/batch_reader.h"

#include <algorithm>
#include <cmath>

namespace erlangb {

namespace planning = tavik::planning;
using planning::BatchCommand;
using planning::Field;

namespace {

// The batch's own values: the command's options that rows may give.
planning::FieldValues BatchValues(BatchCommand command, const Options& o) {
    // These options ask for other outputs of a single question, so they are refused outright; both
    // their valued and their flag form are checked.
    for (const char* apart : {"--around", "--calculator", "--intervals"}) {
        if (o.has(apart) || o.flag(apart)) {
            throw UsageError(std::string(apart) +
                             ": not with --batch, which asks a question a row");
        }
    }
    // Every one given stands in for the rows' empty cells.
    for (Field f : planning::FieldsOf(command)) {
        // Each field's option is marked used here, not by a question that reads it, because the
        // batch values serve every row.
        o.use(planning::OptionName(f));
    }
    return erlangb::OptionValues(command, o);
}

// Why a row has no answer, in the words of its column.
std::string FailureText(const planning::BatchQuestion& q, const std::exception_ptr& failure) {
    // Only the two error kinds caught here are worded; an exception of any other type leaves this
    // function. A DomainError is prefixed by the name of the field it concerns, found through the
    // row's traffic field, as OptionAnswer does for options.
    try {
        std::rethrow_exception(failure);
    } catch (const tavik::planner::DomainError& e) {
        std::string text = planning::FieldName(planning::FieldOf(e.input(), q.trafficField));
        text += ": ";
        text += e.what();
        return text;
    } catch (const tavik::Error& e) {
        return e.what();
    }
}

// The output's format and columns, fixed by CheckRows and QuestionBatch. width has one entry per
// column in Headers order, and entries only grow as wider cells appear.
struct Layout {
    enum Format { Text, Csv, Json } format = Text;
    bool exact = false;
    std::vector<Field> inputs;
    std::vector<planning::Figure> answers;
    std::vector<std::size_t> width; // text: line, inputs, answers

    // Column titles in the order Cells writes them: "line", each input's field name, then each
    // answer's header; CSV appends "error" after them.
    std::vector<std::string> Headers() const {
        std::vector<std::string> h{"line"};
        for (Field f : inputs) {
            h.emplace_back(planning::FieldName(f));
        }
        for (const planning::Figure& c : answers) {
            h.emplace_back(c.header);
        }
        return h;
    }
};

// A row's cells as text: its line, its inputs, its answers.
std::vector<std::string> Cells(const Layout& l, const planning::BatchRow& row,
                               const planning::BatchAnswer& a) {
    // A missing input prints "-", and a failed row prints "-" in every answer column, so the row
    // keeps the header's column count.
    std::vector<std::string> cells{std::to_string(row.line)};
    for (Field f : l.inputs) {
        const auto& v = planning::ValueAt(row.values, f);
        cells.push_back(v ? ShortestDouble(*v) : "-");
    }
    for (const planning::Figure& c : l.answers) {
        cells.push_back(a.failure ? "-" : FigureText(c, ValueOf(c, a), l.exact));
    }
    return cells;
}

// One JSON object for a row. Every row except the first of the output gets a leading comma, so the
// pieces written between QuestionBatch's brackets form one array.
std::string JsonRow(const Layout& l, const planning::BatchRow& row, const planning::BatchAnswer& a,
                    bool first) {
    Json j = Json::object();
    j["line"] = row.line;
    for (Field f : l.inputs) {
        const auto& v = planning::ValueAt(row.values, f);
        j[planning::FieldName(f)] = v ? Json(*v) : Json(nullptr);
    }
    for (const planning::Figure& c : l.answers) {
        // A failed row gives every figure kNone instead of computing it.
        const double v = a.failure ? planning::kNone : ValueOf(c, a);
        const std::string key(c.key);
        if (std::isnan(v)) {
            j[key] = nullptr;
        } else if (c.kind == planning::FigureKind::Count && v == std::floor(v)) {
            j[key] = static_cast<int64_t>(v); // whole counts as integers
        } else {
            j[key] = v;
        }
    }
    j["error"] = a.failure ? Json(FailureText(row.question, a.failure)) : Json(nullptr);
    std::string text = first ? "" : ",";
    // Compact dump without ASCII escaping; invalid UTF-8 in a text, such as an error message, is
    // replaced instead of making dump throw.
    text += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    return text;
}

// Text columns right-aligned, never narrower than in the blocks before.
std::string TextLine(Layout& l, const std::vector<std::string>& cells, const std::string& note) {
    std::string line;
    // Each cell is padded on the left to its column's width, and columns are separated by two
    // spaces.
    for (std::size_t c = 0; c < cells.size(); ++c) {
        line += c ? "  " : "";
        // The min keeps the subtraction from wrapping when a cell is wider than its column; such a
        // cell is written whole and pushes the rest of the line right. Example: width 6 and cell
        // "12" give four spaces.
        line.append(l.width[c] - std::min(l.width[c], cells[c].size()), ' ');
        line += cells[c];
    }
    // A failed row's reason follows the last column without padding.
    if (!note.empty()) {
        line += "  ";
        line += note;
    }
    line += '\n';
    return line;
}

// The first pass: every row checked, and the answer columns the rows need.
// A file of one block is kept, answered without a second reading.
Layout CheckRows(BatchInput& input, BatchCommand command, const planning::FieldValues& batch,
                 std::vector<planning::BatchRow>& kept, bool& keptAll) {
    // keptAll starts true and stays true only while every row fits in one block; QuestionBatch
    // opens a second reader when it ends false.
    kept.clear();
    keptAll = true;
    planning::BatchReader reader(input.Open(), input.name(), command, batch);
    planning::QuestionKinds kinds;
    planning::BatchRow row;
    Layout l;
    l.inputs = reader.columns();
    // The line column starts at 4, the width of "line", and each input column starts at its field
    // name's width.
    l.width.assign(1 + l.inputs.size(), 4);
    for (std::size_t i = 0; i < l.inputs.size(); ++i) {
        l.width[1 + i] = std::string(planning::FieldName(l.inputs[i])).size();
    }
    std::size_t count = 0;
    while (reader.Next(row)) {
        ++count;
        kinds.Add(row.question);
        // Rows are kept until the row after the kBlockRows-th arrives. keptAll then turns false
        // and the kept rows are dropped, the swap also releasing their memory, so a file of
        // exactly kBlockRows rows is still answered from memory.
        if (keptAll && kept.size() < kBlockRows) {
            kept.push_back(row);
        } else if (keptAll) {
            keptAll = false;
            std::vector<planning::BatchRow>().swap(kept);
        }
        // Line and input widths come from every row here; answer widths can grow only later, once
        // answers exist.
        l.width[0] = std::max(l.width[0], std::to_string(row.line).size());
        for (std::size_t i = 0; i < l.inputs.size(); ++i) {
            const auto& v = planning::ValueAt(row.values, l.inputs[i]);
            // A missing value is written "-", one character wide.
            l.width[1 + i] = std::max(l.width[1 + i], v ? ShortestDouble(*v).size() : 1);
        }
    }
    // Input and row problems are raised only after the whole file is read, and before any output
    // has started.
    input.Check();
    RaiseProblems(reader.Problems());
    // A header alone answers nothing: that is no success.
    if (count == 0) {
        throw UsageError(input.name() + ": no rows below the header");
    }
    // Answer columns follow from the kinds of question seen over all rows, so every block shares
    // one header.
    l.answers = planning::AnswerFigures(command, kinds);
    for (const planning::Figure& c : l.answers) {
        l.width.push_back(std::string(c.header).size());
    }
    return l;
}

// A block's rows answered on both cores, then written in order.
// The block's answers and texts, kept from block to block.
struct BlockTexts {
    // Kept from block to block so the vectors keep their capacity; each WriteBlock resizes them to
    // its block's row count.
    std::vector<planning::BatchAnswer> answers;
    std::vector<std::vector<std::string>> cells;
    std::vector<std::string> json;
};

// Rows without an answer: all of them, and those refused for an input
// outside its model's domain, as erlangb refuses the same question asked
// by its options.
struct Failed {
    std::size_t all = 0, refused = 0;
    // A null failure is an answered row. Only a DomainError counts as refused; any other exception
    // counts only in all.
    void Add(const std::exception_ptr& failure) {
        if (!failure) {
            return;
        }
        ++all;
        try {
            std::rethrow_exception(failure);
        } catch (const tavik::planner::DomainError&) {
            ++refused;
        } catch (...) {
        }
    }
};

void WriteBlock(Layout& l, const std::vector<planning::BatchRow>& rows, BlockTexts& t, bool& first,
                Failed& failed, std::ostream& out) {
    // Each parallel task writes only its own slot i of these vectors. Widths are grown afterwards
    // on this thread, once OnBothCores has returned.
    t.answers.resize(rows.size());
    t.cells.resize(rows.size());
    t.json.resize(rows.size());
    auto& answers = t.answers;
    auto& cells = t.cells;
    auto& json = t.json;
    OnBothCores(rows.size(), [&](std::size_t i) {
        answers[i] = planning::AnswerQuestion(rows[i].question);
        if (l.format == Layout::Json) {
            // Only the first row of the first block goes without a leading comma.
            json[i] = JsonRow(l, rows[i], answers[i], first && i == 0);
        } else {
            cells[i] = Cells(l, rows[i], answers[i]);
        }
    });
    for (std::size_t i = 0; i < rows.size(); ++i) {
        failed.Add(answers[i].failure);
        // For JSON the cells stay empty, so this loop grows no widths.
        for (std::size_t c = 0; c < cells[i].size(); ++c) {
            l.width[c] = std::max(l.width[c], cells[i][c].size());
        }
    }
    // The text header is written once, after the first block's widths are known, so it lines up
    // with that block; later blocks can widen columns past it.
    if (l.format == Layout::Text && first) {
        out << TextLine(l, l.Headers(), "");
    }
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const std::string note =
            answers[i].failure ? FailureText(rows[i].question, answers[i].failure) : "";
        if (l.format == Layout::Json) {
            out << json[i];
        } else if (l.format == Layout::Text) {
            out << TextLine(l, cells[i], note);
        } else {
            // CSV: each cell followed by a comma, then the reason, empty for an answered row, in
            // the last column, "error".
            std::string line;
            for (const std::string& c : cells[i]) {
                line += c;
                line += ',';
            }
            line += CsvCell(note);
            out << line << '\n';
        }
    }
    // first turns false after the first block that has rows; an empty block, as the last one can
    // be, leaves it unchanged.
    first = first && rows.empty();
}

} // namespace

// Everything that can refuse the whole batch runs before StartOutput and the first write: the
// option checks, then CheckRows over the whole file.
void QuestionBatch(BatchCommand command, const Options& o, std::ostream& out) {
    const planning::FieldValues batch = BatchValues(command, o);
    BatchInput input(o, o.text("--batch", "-"), "--batch");
    std::vector<planning::BatchRow> rows;
    bool keptAll = false;
    Layout l = CheckRows(input, command, batch, rows, keptAll);
    // --json wins over --csv when both are given; with neither, the output is aligned text.
    l.format = o.flag("--json") ? Layout::Json : o.flag("--csv") ? Layout::Csv : Layout::Text;
    l.exact = o.flag("--exact");
    o.StartOutput();
    if (l.format == Layout::Json) {
        out << '[';
    } else if (l.format == Layout::Csv) {
        std::string head;
        for (const std::string& h : l.Headers()) {
            head += h;
            head += ',';
        }
        // CSV header: each column title followed by a comma, then "error".
        out << head << "error\n";
    }
    BlockTexts texts;
    Failed failed;
    std::size_t total = 0;
    bool first = true;
    // A file that fit in one block is answered from the rows of the first pass, without reopening
    // it.
    if (keptAll) {
        total = rows.size();
        WriteBlock(l, rows, texts, first, failed, out);
    } else {
        planning::BatchReader reader(input.Open(), input.name(), command, batch);
        rows.reserve(kBlockRows);
        for (bool more = true; more;) {
            rows.clear();
            planning::BatchRow row;
            // The short-circuit stops Next from being called once the block is full, so no row is
            // read and left out. When Next returns false, the block so far is written and the loop
            // ends. A row count that is a multiple of kBlockRows ends with an empty block, which
            // writes nothing.
            while (rows.size() < kBlockRows && (more = reader.Next(row))) {
                rows.push_back(std::move(row));
            }
            total += rows.size();
            WriteBlock(l, rows, texts, first, failed, out);
        }
        input.Check();
        // Every row passed the first pass, so a bad row now means the file differs from what was
        // checked. Rows already written stay, and the error gives how many were answered.
        if (reader.badRows() > 0) {
            // Checked whole before: the file changed while it was answered.
            throw tavik::Error(input.name() + ": changed while it was read; " +
                               std::to_string(total) + " rows were answered");
        }
    }
    if (l.format == Layout::Json) {
        out << "]\n";
    }
    // Example: n of 1 with total 10 gives "1 of 10 rows has" followed by why; n of 3 gives "3 of
    // 10 rows have".
    const auto some = [&](std::size_t n, const char* why) {
        return std::to_string(n) + " of " + std::to_string(total) +
               (n == 1 ? " rows has" : " rows have") + why;
    };
    // Failures are raised only after every row and the closing bracket are written. Refusals win
    // as a UsageError even when other failures exist too.
    if (failed.refused > 0) {
        throw UsageError(some(failed.refused, " an input outside its model's domain; each says "
                                              "which in its row"));
    }
    if (failed.all > 0) {
        throw tavik::Error(some(failed.all, " no answer; each says why in its row"));
    }
}

} // namespace erlangb
