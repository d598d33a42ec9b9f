#include "csv_records.h"

#include "utf16_input.h"

#include <algorithm>

namespace tavik::planning::detail {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

// Takes the '\n' of a "\r\n" that ch began.
void EndLine(std::streambuf* in, char ch) {
    if (ch == '\r' && in->sgetc() == '\n') {
        in->sbumpc();
    }
}

// One character inside quotes into cell; false once it closes the quotes.
bool InQuotes(std::streambuf* in, char ch, std::string& cell, int& next) {
    if (ch == '"') {
        if (in->sgetc() != '"') {
            return false;
        }
        in->sbumpc();
        cell += '"';
        return true;
    }
    if (ch == '\r' || ch == '\n') {
        EndLine(in, ch);
        ++next;
        cell += '\n';
        return true;
    }
    cell += ch;
    return true;
}

// A record's cells as they are read. Cells are cleared but keep their
// storage: a million rows reuse the same strings.
class RecordCells {
public:
    explicit RecordCells(std::vector<std::string>& cells) : cells_(cells) { Open(); }

    std::string& current() { return cells_[count_]; }
    std::size_t count() const { return count_; }
    bool wasQuoted() const { return wasQuoted_; }
    void MarkQuoted() { wasQuoted_ = true; }

    void Open() {
        if (count_ == cells_.size()) {
            cells_.emplace_back();
        }
        cells_[count_].clear();
        wasQuoted_ = false;
    }

    // Blanks after a cell are the layout's, unless the cell was quoted.
    void Close() {
        std::string& c = cells_[count_];
        if (!wasQuoted_) {
            const auto last = std::find_if_not(c.rbegin(), c.rend(), Blank).base();
            c.erase(last, c.end());
        }
        ++count_;
    }

    void End() {
        Close();
        cells_.resize(count_);
    }

private:
    std::vector<std::string>& cells_;
    std::size_t count_ = 0;
    bool wasQuoted_ = false;
};

// A header without ',' or ';' split at its tabs: the cells that quotes or
// blanks around the tabs left whole.
void SplitAtTabs(std::vector<std::string>& cells) {
    std::vector<std::string> split;
    for (const std::string& cell : cells) {
        for (std::size_t at = 0, end = 0; at <= cell.size(); at = end + 1) {
            end = std::min(cell.find('\t', at), cell.size());
            std::string part = cell.substr(at, end - at);
            const auto first = std::find_if_not(part.begin(), part.end(), Blank);
            part.erase(part.begin(), first);
            part.erase(std::find_if_not(part.rbegin(), part.rend(), Blank).base(), part.end());
            if (part.size() >= 2 && part.front() == '"' && part.back() == '"') {
                part = part.substr(1, part.size() - 2);
            }
            split.push_back(std::move(part));
        }
    }
    cells.swap(split);
}

} // namespace

CsvRecords::CsvRecords(std::istream& in) : in_(in.rdbuf()) {
    // "Unicode text" is UTF-16 with its byte order mark; one byte that only
    // begins like it is the first cell's.
    if (in_ && (in_->sgetc() == 0xFF || in_->sgetc() == 0xFE)) {
        const int first = in_->sbumpc();
        if (in_->sgetc() == (first == 0xFF ? 0xFE : 0xFF)) {
            in_->sbumpc();
            decoded_ = Utf16AsUtf8(*in_, first == 0xFE);
            in_ = decoded_.get();
        } else {
            lead_ += static_cast<char>(first);
            return;
        }
    }
    // A spreadsheet's "CSV UTF-8" starts with a byte order mark; bytes that
    // only begin like one are the first cell's.
    static const char kBom[] = "\xEF\xBB\xBF";
    while (in_ && lead_.size() < 3 &&
           in_->sgetc() == static_cast<unsigned char>(kBom[lead_.size()])) {
        lead_ += static_cast<char>(in_->sbumpc());
    }
    if (lead_.size() == 3) {
        lead_.clear();
    }
}

void CsvRecords::SkipLine() {
    for (int c = in_->sbumpc(); c != kEnd; c = in_->sbumpc()) {
        if (c == '\n') {
            break;
        }
        if (c == '\r') {
            if (in_->sgetc() == '\n') {
                in_->sbumpc();
            }
            break;
        }
    }
    ++next_;
}

bool CsvRecords::Next(std::vector<std::string>& cells) {
    while (in_ && in_->sgetc() != kEnd) {
        if (in_->sgetc() == '#') {
            SkipLine();
            continue;
        }
        if (Record(cells) && !std::all_of(cells.begin(), cells.end(),
                                          [](const std::string& c) { return c.empty(); })) {
            return true;
        }
        if (unclosed_) {
            return true; // reported, whatever it holds
        }
    }
    return false;
}

// One record from the next character on.
bool CsvRecords::Record(std::vector<std::string>& cells) {
    line_ = next_;
    unclosed_ = false;
    std::size_t commas = 0, semicolons = 0;
    RecordCells record(cells);
    record.current().swap(lead_);
    bool quoted = false;
    for (;;) {
        const int c = in_->sbumpc();
        if (c == kEnd) {
            if (quoted) {
                unclosed_ = true;
                unclosedCell_ = record.count();
            }
            break;
        }
        const char ch = static_cast<char>(c);
        if (quoted) {
            quoted = InQuotes(in_, ch, record.current(), next_);
            continue;
        }
        if (ch == '"' && record.current().empty()) {
            quoted = true;
            record.MarkQuoted();
            continue;
        }
        const bool separator = separator_ ? ch == separator_ : ch == ',' || ch == ';';
        if (separator) {
            (ch == ',' ? commas : semicolons) += 1;
            record.Close();
            record.Open();
            continue;
        }
        if (ch == '\r' || ch == '\n') {
            EndLine(in_, ch);
            ++next_;
            break;
        }
        if (Blank(ch) && record.current().empty() && !record.wasQuoted()) {
            continue; // leading blanks
        }
        record.current() += ch;
    }
    record.End();
    if (!separator_) {
        separator_ = semicolons > commas ? ';' : ',';
        const auto tabbed = [](const std::string& c) { return c.find('\t') != c.npos; };
        if (commas == 0 && semicolons == 0 && std::any_of(cells.begin(), cells.end(), tabbed)) {
            separator_ = '\t';
            SplitAtTabs(cells);
        }
    }
    return true;
}

} // namespace tavik::planning::detail
