// The rows of a batch of questions (tavik/planning/batch.h), read by the
// rules of interval files: a header row, ',' or ';' between cells (with ';'
// a decimal comma), a UTF-8 byte order mark, any line ends, RFC 4180
// quoting, '#' comment lines. The header names the command's inputs; a
// column the command does not take is a fault of the header.
#pragma once

#include "tavik/planning/batch.h"

#include <cstddef>
#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace tavik::planning {

namespace detail {
class CsvRecords;
class RowFaults;
} // namespace detail

struct BatchRow {
    int line = 0;       // the row's first line in the file
    FieldValues values; // the row's own cells, else the batch's (RowValues)
    BatchQuestion question;
};

// Reads the rows one at a time, each checked on its own: a bad row is
// counted and its first fault kept (the first kShown of them), as
// "NAME:LINE: column COL: why", and reading goes on.
class BatchReader {
public:
    static constexpr std::size_t kShown = 20;

    // batch: the values of rows without their own.
    BatchReader(std::istream& in, std::string name, BatchCommand command, FieldValues batch);
    ~BatchReader();

    // The next good row; false at the end of the text, or after a bad header.
    bool Next(BatchRow& row);

    // The header's columns, in its order.
    const std::vector<Field>& columns() const { return columns_; }
    std::size_t badRows() const;
    std::vector<std::string> Problems() const;

private:
    void ReadHeader();
    bool Check(BatchRow& row);

    std::unique_ptr<detail::CsvRecords> records_;
    std::unique_ptr<detail::RowFaults> faults_;
    BatchCommand command_;
    FieldValues batch_;
    std::vector<Field> columns_;
    std::vector<std::string> cells_;
    bool done_ = false;
};

} // namespace tavik::planning
