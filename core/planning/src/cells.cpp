#include "cells.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavik::planning::detail {

std::optional<double> NumberCell(const std::string& cell, char separator) {
    if (cell.empty()) {
        return std::nullopt;
    }
    std::string t = cell;
    if (separator == ';' && t.find('.') == std::string::npos) {
        std::replace(t.begin(), t.end(), ',', '.');
    }
    std::size_t i = t[0] == '+' || t[0] == '-';
    std::size_t digits = 0, points = 0;
    for (; i < t.size() && (std::isdigit(static_cast<unsigned char>(t[i])) || t[i] == '.'); ++i) {
        (t[i] == '.' ? points : digits) += 1;
    }
    if (digits == 0 || points > 1) {
        return std::nullopt;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        std::size_t j = i + 1 + (i + 1 < t.size() && (t[i + 1] == '+' || t[i + 1] == '-'));
        const std::size_t from = j;
        while (j < t.size() && std::isdigit(static_cast<unsigned char>(t[j]))) {
            ++j;
        }
        if (j == from) {
            return std::nullopt;
        }
        i = j;
    }
    if (i != t.size()) {
        return std::nullopt;
    }
    double v = 0;
    const char* from = t.data() + (t[0] == '+');
    const auto [end, error] = std::from_chars(from, t.data() + t.size(), v);
    if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(v)) {
        return std::nullopt;
    }
    return v;
}

void RowFaults::Add(int line, const std::string& column, const std::string& why) {
    if (++bad_ <= shown_) {
        std::string text = name_;
        // Appended piece by piece: GCC 12 at -O3 sees a false overlap in ":" + string.
        text += ':';
        text += std::to_string(line);
        text += ": column ";
        text += column;
        text += ": ";
        text += why;
        problems_.push_back(std::move(text));
    }
}

void RowFaults::AddFile(const std::string& why) {
    ++bad_;
    std::string text = name_;
    text += ": ";
    text += why;
    problems_.push_back(std::move(text));
}

std::vector<std::string> RowFaults::Problems() const {
    std::vector<std::string> all = problems_;
    if (bad_ > shown_) {
        all.push_back("… and " + std::to_string(bad_ - shown_) + " more rows");
    }
    return all;
}

} // namespace tavik::planning::detail
