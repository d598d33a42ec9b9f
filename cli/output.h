// How erlangb lays out what it prints.
#pragma once

#include "tavik/extended.h"

#include <nlohmann/json.hpp>

#include <string>
#include <vector>

namespace erlangb {

// value to the given significant digits, in the shortest general form.
std::string Significant(tavik::Extended value, int digits);

// text cut at every `at`; an empty text is one empty part.
std::vector<std::string> Split(const std::string& text, char at);

// The figures as a planner reads them: traffic in erlangs to four decimals,
// probabilities to six significant digits, seconds to two decimals.
std::string Erlangs(tavik::Extended value);
std::string Probability(tavik::Extended value);
std::string Seconds(tavik::Extended value);

// The shortest text that reads back as the same double.
std::string ShortestDouble(double value);

// JSON keeps its keys in the order written. Numbers are doubles, written in
// the shortest form that reads back exactly (at most 17 digits).
using Json = nlohmann::ordered_json;
std::string JsonText(const Json& value);

// Rows of cells, the first the header: comma-separated, or as columns
// right-aligned to their widest cell and two spaces apart.
std::string LayOut(const std::vector<std::vector<std::string>>& rows, bool csv);

} // namespace erlangb
