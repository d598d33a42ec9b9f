#include "output.h"

#include "tavik/numbers.h"

#include <algorithm>
#include <charconv>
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

std::string JsonText(const Json& value) {
    return value.dump() + "\n";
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

} // namespace erlangb
