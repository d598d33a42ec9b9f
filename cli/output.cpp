#include "output.h"

#include "json_output.h"
#include "tavik/extended_text.h"
#include "tavik/numbers.h"
#include "tavik/planning/day_figures.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace erlangb {

namespace {

// The calculator's value nearest to a planner's, rounded once; a
// double-double's digits past the 80-bit value's 19 are rounded away.
tavik::Extended CalculatorValue(Real value) {
#if defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
    const tavik::Extended hi(value.hi());
    return tavik::IsInf(hi) || tavik::IsNan(hi)
               ? hi
               : tavik::checked::Add(hi, tavik::Extended(value.lo()));
#else
    return static_cast<tavik::Extended>(value);
#endif
}

} // namespace

std::string Significant(Real value, int digits) {
#if defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
    // printf's %g, as to_chars writes it; "inf" and "nan" as to_chars does.
    if (!tavik::planner::isfinite(value)) {
        char buf[16];
        const auto res = std::to_chars(buf, buf + sizeof buf, value.hi());
        return std::string(buf, res.ptr);
    }
    return tavik::ExtendedText::General(CalculatorValue(value), digits);
#else
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return std::string(buf, res.ptr);
#endif
}

std::string Erlangs(Real value) {
    return tavik::FormatTraffic(CalculatorValue(value), ".");
}

std::string Probability(Real value) {
    return Significant(value, 6);
}

std::string Erlangs(double value) {
    return tavik::planning::ErlangsText(value);
}

std::string Probability(double value) {
    // A double's own digits: the same as through the extended value it is.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
    return std::string(buf, res.ptr);
}

std::string Seconds(Real value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                   std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

std::string ExactText(Real value) {
#if defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
    // The pair's 106 bits in full: 33 digits read back to the same pair.
    return tavik::planning::PlainDecimal(tavik::planner::ScientificText(value, 33));
#elif defined(TAVIK_EXTENDED_CLASS)
    // The working value is no calculator value here: its own shortest text.
    char buf[96];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return tavik::planning::PlainDecimal(std::string(buf, res.ptr));
#else
    return tavik::planning::PlainDecimal(tavik::ShortestText(value));
#endif
}

std::string Count(double value) {
    return tavik::planning::CountText(value);
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to - from));
        if (to == std::string::npos) {
            return parts;
        }
        from = to + 1;
    }
}

std::string LayOut(const std::vector<std::vector<std::string>>& rows, bool csv) {
    std::vector<std::size_t> width;
    for (const auto& row : rows) {
        width.resize(std::max(width.size(), row.size()), 0);
        for (std::size_t c = 0; c < row.size(); ++c) {
            width[c] = std::max(width[c], row[c].size());
        }
    }
    std::ostringstream text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (csv) {
                text << (c ? "," : "") << row[c];
            } else {
                text << (c ? "  " : "") << std::string(width[c] - row[c].size(), ' ') << row[c];
            }
        }
        text << '\n';
    }
    return text.str();
}

std::string JsonText(const Json& value) {
    // Text cells come from the user's files: a byte that is not UTF-8 is
    // written as U+FFFD rather than failing the whole answer.
    return value.dump(-1, ' ', false, Json::error_handler_t::replace) + "\n";
}

namespace {

// Row r of the table as a JSON object, its keys in the table's order.
Json RowJson(const FigureTable& table, std::size_t r) {
    Json row = Json::object();
    for (std::size_t c = 0; c < table.keys.size(); ++c) {
        const double v = table.numbers[r][c];
        if (table.isText[c]) {
            row[table.keys[c]] = table.cells[r][c];
        } else if (table.keys[c] == "answer") {
            row["answer"] = v != 0;
        } else if ((table.keys[c] == "channels" || table.keys[c] == "agents" ||
                    table.keys[c] == "scheduled" || table.keys[c] == "erlang_c_agents") &&
                   v == std::floor(v)) {
            row[table.keys[c]] = static_cast<int64_t>(v); // whole counts as integers
        } else {
            row[table.keys[c]] = std::isnan(v) ? Json(nullptr) : Json(v);
        }
    }
    return row;
}

} // namespace

std::string RecordJson(const FigureTable& table) {
    return JsonText(RowJson(table, 0));
}

std::string TableText(const FigureTable& table, bool json, bool csv) {
    if (json) {
        Json rows = Json::array();
        for (std::size_t r = 0; r < table.cells.size(); ++r) {
            rows.push_back(RowJson(table, r));
        }
        return JsonText(rows);
    }
    std::vector<std::vector<std::string>> rows{table.headers};
    rows.insert(rows.end(), table.cells.begin(), table.cells.end());
    return LayOut(rows, csv);
}

} // namespace erlangb
