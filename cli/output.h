// How erlangb lays out what it prints.
#pragma once

#include "tavik/extended.h"

#include <string>
#include <vector>

namespace erlangb {

// value to the given significant digits, in the shortest general form.
std::string Significant(tavik::Extended value, int digits);

// text cut at every `at`; an empty text is one empty part.
std::vector<std::string> Split(const std::string& text, char at);

// Rows of cells, the first the header: comma-separated, or as columns
// right-aligned to their widest cell and two spaces apart.
std::string LayOut(const std::vector<std::vector<std::string>>& rows, bool csv);

} // namespace erlangb
