#include "output.h"

#include "json_output.h"
#include "tavik/numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <sstream>

namespace erlangb {

std::string Significant(tavik::Extended value, int digits) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return std::string(buf, res.ptr);
}

std::string Erlangs(tavik::Extended value) {
    return tavik::FormatTraffic(value, ".");
}

std::string Probability(tavik::Extended value) {
    return Significant(value, 6);
}

std::string Seconds(tavik::Extended value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(value),
                                   std::chars_format::fixed, 2);
    return std::string(buf, res.ptr);
}

std::string ShortestDouble(double value) {
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, res.ptr);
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
    return value.dump() + "\n";
}

std::string TableText(const FigureTable& table, bool json, bool csv) {
    if (json) {
        Json rows = Json::array();
        for (std::size_t r = 0; r < table.cells.size(); ++r) {
            Json row = Json::object();
            for (std::size_t c = 0; c < table.keys.size(); ++c) {
                const double v = table.numbers[r][c];
                if (table.isText[c]) {
                    row[table.keys[c]] = table.cells[r][c];
                } else if (table.keys[c] == "answer") {
                    row["answer"] = v != 0;
                } else if (table.keys[c] == "channels" || table.keys[c] == "agents" ||
                           table.keys[c] == "scheduled") {
                    row[table.keys[c]] = static_cast<int64_t>(v); // counts are whole
                } else {
                    row[table.keys[c]] = std::isnan(v) ? Json(nullptr) : Json(v);
                }
            }
            rows.push_back(std::move(row));
        }
        return JsonText(rows);
    }
    std::vector<std::vector<std::string>> rows{table.headers};
    rows.insert(rows.end(), table.cells.begin(), table.cells.end());
    return LayOut(rows, csv);
}

} // namespace erlangb
