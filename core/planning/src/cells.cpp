/*
 * Reads number cells with the decimal mark that suits the file's separator, and collects bad-row
 * faults as text, keeping the first `shown` of them while counting every one.
 */
#include "cells.h"

#include "tavik/planning/number_text.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace tavik::planning::detail {

double CellNumber(const std::string& cell, char separator, bool count) {
    // With ';' between cells, a cell without '.' is read with ',' as its mark, so "3,5" uses ','.
    // "1.5", or any cell of a ','-separated file, uses '.'.
    const bool comma = separator == ';' && cell.find('.') == std::string::npos;
    return ReadNumber(cell, count, comma ? ',' : '.');
}

std::optional<double> NumberCell(const std::string& cell, char separator) {
    try {
        return CellNumber(cell, separator, false);
    } catch (const NumberError&) {
        return std::nullopt;
    }
}

void RowFaults::Add(int line, const std::string& column, const std::string& why) {
    // bad_ counts every call, but text is kept only while the count stays within shown_. With
    // shown 3 and five bad rows, Problems gives three faults and "… and 2 more rows".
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

void RowFaults::AddLine(int line, const std::string& why) {
    if (++bad_ <= shown_) {
        std::string text = name_;
        text += ':';
        text += std::to_string(line);
        text += ": ";
        text += why;
        problems_.push_back(std::move(text));
    }
}

// Kept whatever the cap, yet still counted in bad_.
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
