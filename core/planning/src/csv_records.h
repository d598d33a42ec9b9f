// The records of a CSV text as spreadsheets write it (RFC 4180 and what
// spreadsheets do besides): a UTF-8 BOM, or a UTF-16 one ("Unicode text",
// little or big endian, read as UTF-8), CR LF, lone CR or LF line ends,
// quoted cells with "" for a quote and line breaks inside, lines starting
// with # as comments, blank lines (or cells all empty) skipped.
#pragma once

#include <istream>
#include <memory>
#include <string>
#include <vector>

namespace tavik::planning::detail {

class CsvRecords {
public:
    explicit CsvRecords(std::istream& in);

    // The next record's cells, trimmed of spaces and tabs outside quotes;
    // false at the end of the text. The header is read with both ',' and
    // ';' as separators and sets the one of the rest: the more frequent; a
    // header with tabs and neither (a spreadsheet's paste) sets the tab.
    bool Next(std::vector<std::string>& cells);

    int line() const { return line_; }               // the record's first line
    char separator() const { return separator_; }    // ',', ';' or '\t' after the header
    bool unclosedQuote() const { return unclosed_; } // the record ran into the end
    std::size_t unclosedCell() const { return unclosedCell_; }

private:
    bool Record(std::vector<std::string>& cells);
    void SkipLine();

    std::unique_ptr<std::streambuf> decoded_; // UTF-16 read as UTF-8
    std::streambuf* in_;
    std::string lead_; // bytes that began like a byte order mark
    int next_ = 1;     // the line of the next character
    int line_ = 0;
    char separator_ = 0; // 0 until the header is read
    bool unclosed_ = false;
    std::size_t unclosedCell_ = 0;
};

} // namespace tavik::planning::detail
