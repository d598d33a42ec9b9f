// erlangb table in the planner's mode: the rows written a block at a time
// as both cores compute them, so that a table of any length starts at once
// and holds one block in memory.
#include "batch_blocks.h"
#include "inputs.h"
#include "json_output.h"
#include "planner_commands.h"
#include "question_options.h"
#include "tavik/planning/grid.h"
#include "tavik/planning/text.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

namespace erlangb {

namespace planning = tavik::planning;
using planning::Model;

namespace {

struct Layout {
    enum Format { Text, Csv, Json } format = Text;
    std::vector<std::string> headers;
    std::vector<double> losses;
    std::vector<std::size_t> width; // text: never narrower than the rows before
};

// A table's failure in the words of the command: an input outside its
// domain as a usage error naming its option, a failed cell by its place.
template <class F> void Computing(const TableRange& range, F call) {
    try {
        Refusing("--traffic", call);
    } catch (const planning::CellError& e) {
        throw tavik::Error(planning::Counted(std::to_string(e.channels), "channel") + " at loss " +
                           range.lossTexts[e.loss] + ": " + e.what());
    }
}

// Count n's cells as text: its count, then a traffic per loss.
std::vector<std::string> Cells(int64_t n, const double* cells, std::size_t columns) {
    std::vector<std::string> texts{std::to_string(n)};
    for (std::size_t g = 0; g < columns; ++g) {
        texts.push_back(std::isnan(cells[g]) ? "-" : Erlangs(cells[g]));
    }
    return texts;
}

// Count n's line: text cells right-aligned, CSV, or a JSON object per loss,
// each but the table's first after a comma.
std::string Line(const Layout& l, const std::vector<std::string>& texts) {
    std::string line;
    for (std::size_t c = 0; c < texts.size(); ++c) {
        if (l.format == Layout::Csv) {
            line += c ? "," : "";
        } else {
            line += c ? "  " : "";
            line.append(l.width[c] - std::min(l.width[c], texts[c].size()), ' ');
        }
        line += texts[c];
    }
    line += '\n';
    return line;
}

std::string JsonLine(const Layout& l, int64_t n, const double* cells, bool first) {
    std::string line;
    for (std::size_t g = 0; g < l.losses.size(); ++g) {
        Json j = Json::object();
        j["channels"] = n;
        j["loss"] = l.losses[g];
        j["traffic"] = std::isnan(cells[g]) ? Json(nullptr) : Json(cells[g]);
        line += first && g == 0 ? "" : ",";
        line += j.dump(-1, ' ', false, Json::error_handler_t::replace);
    }
    return line;
}

// The text widths before any row is written: the headers', the last
// count's and the cells of the row with the largest traffic.
void Widths(Layout& l, const TableRange& range, const planning::TrafficTable& table) {
    l.width.clear();
    for (const std::string& h : l.headers) {
        l.width.push_back(h.size());
    }
    std::vector<double> cells(table.columns());
    for (int64_t n : {range.to, table.LargestRow(range.from, range.to)}) {
        Computing(range, [&] { table.Row(n, cells.data()); });
        const std::vector<std::string> texts = Cells(n, cells.data(), cells.size());
        for (std::size_t c = 0; c < texts.size(); ++c) {
            l.width[c] = std::max(l.width[c], texts[c].size());
        }
    }
}

// Counts from..to, computed on both cores and written in order.
void WriteRows(Layout& l, const TableRange& range, const planning::TrafficTable& table,
               int64_t from, int64_t to, std::ostream& out) {
    const auto rows = static_cast<std::size_t>(to - from + 1);
    const std::size_t columns = table.columns();
    std::vector<double> cells(rows * columns);
    std::vector<std::vector<std::string>> texts(l.format == Layout::Text ? rows : 0);
    std::vector<std::string> lines(rows);
    // Runs of counts, each computed in order: a count's search starts from
    // the ones before it.
    constexpr std::size_t kRun = kBlockRows / 32; // two handouts of the block, one per core
    Computing(range, [&] {
        OnBothCores((rows + kRun - 1) / kRun, [&](std::size_t run) {
            const std::size_t first = run * kRun, last = std::min(rows, first + kRun) - 1;
            table.Rows(from + static_cast<int64_t>(first), from + static_cast<int64_t>(last),
                       cells.data() + first * columns);
            for (std::size_t i = first; i <= last; ++i) {
                const int64_t n = from + static_cast<int64_t>(i);
                const double* row = cells.data() + i * columns;
                if (l.format == Layout::Json) {
                    lines[i] = JsonLine(l, n, row, n == range.from);
                } else if (l.format == Layout::Csv) {
                    lines[i] = Line(l, Cells(n, row, columns));
                } else {
                    texts[i] = Cells(n, row, columns);
                }
            }
        });
    });
    std::string block;
    for (std::size_t i = 0; i < rows; ++i) {
        if (l.format == Layout::Text) {
            for (std::size_t c = 0; c < texts[i].size(); ++c) {
                l.width[c] = std::max(l.width[c], texts[i][c].size());
            }
            lines[i] = Line(l, texts[i]);
        }
        block += lines[i];
    }
    out << block;
}

// Why Engset's rows from its source count on have no traffic, in the words
// the traffic command uses for them.
void EngsetNotes(double sources, const TableRange& range, std::ostream& out) {
    const std::string s = Count(sources);
    out << "- at " << planning::Counted(s, "channel") << ": "
        << tavik::planner::UnreachableTarget(tavik::planner::Shortfall::NeverBlocked, sources)
               .what()
        << '\n';
    if (static_cast<double>(range.to) > sources) {
        out << "- above " << planning::Counted(s, "channel") << ": "
            << tavik::planner::DomainError(tavik::planner::Input::Sources,
                                           tavik::planner::Rule::WithinSources, sources)
                   .what()
            << '\n';
    }
}

// The model as a question's is chosen, from --retry and --sources.
planning::Question TableQuestion(const Options& o) {
    planning::Question q;
    q.goal = planning::Goal::Traffic;
    planning::FieldValues model{};
    for (planning::Field f : {planning::Field::Retry, planning::Field::Sources}) {
        if (const auto text = o.peek(planning::OptionName(f))) {
            planning::ValueAt(model, f) =
                o.number(planning::OptionName(f), *text, planning::EntryOf(f).count);
        }
    }
    try {
        planning::ChooseModel(model, q);
    } catch (const planning::RowError& e) {
        throw UsageError(UsageText(e));
    }
    o.use("--retry");
    o.use("--sources");
    return q;
}

} // namespace

void PlannerTable(const Options& o, std::ostream& out) {
    const TableRange range = ReadTableRange(o, false);
    const planning::Question q = TableQuestion(o);
    Layout l;
    l.format = o.flag("--json") ? Layout::Json : o.flag("--csv") ? Layout::Csv : Layout::Text;
    for (tavik::Extended loss : range.losses) {
        l.losses.push_back(static_cast<double>(loss));
    }
    l.headers = {"channels"};
    l.headers.insert(l.headers.end(), range.lossTexts.begin(), range.lossTexts.end());
    std::optional<planning::TrafficTable> table;
    Computing(range, [&] { table.emplace(q, l.losses); });
    // The widest rows first: a count out of the domain, or a failing cell
    // there, is refused before anything is written.
    Widths(l, range, *table);
    o.StartOutput();
    out << (l.format == Layout::Json ? "[" : Line(l, l.headers));
    // Output that cannot be written (a closed pipe) ends the table: the
    // caller reports the failed write.
    for (int64_t from = range.from; from <= range.to && out;) {
        const int64_t to = std::min(range.to, from + static_cast<int64_t>(kBlockRows) - 1);
        WriteRows(l, range, *table, from, to, out);
        from = to + 1;
    }
    if (l.format == Layout::Json) {
        out << "]\n";
    }
    if (q.model == Model::Engset && l.format == Layout::Text &&
        static_cast<double>(range.to) >= q.sources) {
        EngsetNotes(q.sources, range, out);
    }
}

} // namespace erlangb
