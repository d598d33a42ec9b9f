// What the readers of spreadsheet files share: a number cell as they write
// it, and the faults of bad rows, kept up to a cap.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tavik::planning::detail {

// A number cell in the grammar of tavik/planning/number_text.h; with ';'
// between cells the decimal mark may be a comma. Raises NumberError.
double CellNumber(const std::string& cell, char separator, bool count);

// The same, empty where the cell is no number of a non-count.
std::optional<double> NumberCell(const std::string& cell, char separator);

// The first fault of each bad row, as "NAME:LINE: column COL: why", the
// first `shown` of them; the rest only counted.
class RowFaults {
public:
    RowFaults(std::string name, std::size_t shown) : name_(std::move(name)), shown_(shown) {}

    void Add(int line, const std::string& column, const std::string& why);
    // A fault of the row as a whole ("NAME:LINE: why").
    void AddLine(int line, const std::string& why);
    // A fault of the file itself ("NAME: why"), counted as a bad row.
    void AddFile(const std::string& why);
    std::size_t count() const { return bad_; }
    // The faults kept, then "… and N more rows" when more rows were bad.
    std::vector<std::string> Problems() const;

private:
    std::string name_;
    std::size_t shown_;
    std::vector<std::string> problems_;
    std::size_t bad_ = 0;
};

} // namespace tavik::planning::detail
