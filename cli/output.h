// How erlangb lays out what it prints.
#pragma once

#include "tavik/planning/real.h"
#include "tavik/planning/text.h"

#include <string>
#include <vector>

namespace erlangb {

// The planner's figures; the calculator's are written by its own core.
using Real = tavik::planning::Real;

// value to the given significant digits, in the shortest general form.
std::string Significant(Real value, int digits);

// text cut at every `at`; an empty text is one empty part.
std::vector<std::string> Split(const std::string& text, char at);

// The figures as a planner reads them: traffic in erlangs to four decimals,
// probabilities to six significant digits, seconds to two decimals.
std::string Erlangs(Real value);
std::string Probability(Real value);
std::string Seconds(Real value);
// The same texts for figures already held as doubles, as batches hold them,
// without going through the extended value's slower conversion.
std::string Erlangs(double value);
std::string Probability(double value);

// The shortest text that reads back as the same double, and the shortest
// that reads back as the same working value: plain decimals within the
// plain-decimal bounds, an exponent only outside.
using tavik::planning::ShortestDouble;
std::string ExactText(Real value);

// A count: whole as an integer, a fractional one in full (14.5 agents).
std::string Count(double value);

using tavik::planning::CsvCell;

// Rows of cells, the first the header: comma-separated, or as columns
// right-aligned to their widest cell and two spaces apart.
std::string LayOut(const std::vector<std::vector<std::string>>& rows, bool csv);

// A figure table, row by row, as text columns, CSV or a JSON array of
// objects; keys name the columns in JSON, headers in text and CSV.
struct FigureTable {
    std::vector<std::string> headers, keys;
    std::vector<std::vector<std::string>> cells; // text form, "-" for none
    std::vector<std::vector<double>> numbers;    // JSON form, NaN for none
    std::vector<bool> isText;                    // columns written as JSON strings
};
std::string TableText(const FigureTable& table, bool json, bool csv);
// The table's first row as one JSON object.
std::string RecordJson(const FigureTable& table);

} // namespace erlangb
