#include "csv_records.h"

#include <algorithm>

namespace tavik::planning::detail {

namespace {

constexpr int kEnd = std::char_traits<char>::eof();

bool Blank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

CsvRecords::CsvRecords(std::istream& in) : in_(in.rdbuf()) {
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

// One record from the next character on. Cells are cleared but keep their
// storage: a million rows reuse the same strings.
bool CsvRecords::Record(std::vector<std::string>& cells) {
    line_ = next_;
    unclosed_ = false;
    std::size_t count = 0;
    std::size_t commas = 0, semicolons = 0;
    const auto cell = [&]() -> std::string& {
        if (count == cells.size()) {
            cells.emplace_back();
        }
        return cells[count];
    };
    cell().clear();
    cells[0].swap(lead_);
    bool quoted = false, wasQuoted = false;
    const auto finish = [&] {
        std::string& c = cells[count];
        if (!wasQuoted) {
            const auto last = std::find_if_not(c.rbegin(), c.rend(), Blank).base();
            c.erase(last, c.end());
        }
        ++count;
    };
    for (;;) {
        const int c = in_->sbumpc();
        if (c == kEnd) {
            if (quoted) {
                unclosed_ = true;
                unclosedCell_ = count;
            }
            break;
        }
        const char ch = static_cast<char>(c);
        if (quoted) {
            if (ch == '"') {
                if (in_->sgetc() == '"') {
                    in_->sbumpc();
                    cells[count] += '"';
                } else {
                    quoted = false;
                }
                continue;
            }
            if (ch == '\r' || ch == '\n') {
                if (ch == '\r' && in_->sgetc() == '\n') {
                    in_->sbumpc();
                }
                ++next_;
                cells[count] += '\n';
                continue;
            }
            cells[count] += ch;
            continue;
        }
        if (ch == '"' && cells[count].empty()) {
            quoted = wasQuoted = true;
            continue;
        }
        const bool separator = separator_ ? ch == separator_ : ch == ',' || ch == ';';
        if (separator) {
            (ch == ',' ? commas : semicolons) += 1;
            finish();
            cell().clear();
            wasQuoted = false;
            continue;
        }
        if (ch == '\r' || ch == '\n') {
            if (ch == '\r' && in_->sgetc() == '\n') {
                in_->sbumpc();
            }
            ++next_;
            break;
        }
        if (Blank(ch) && cells[count].empty() && !wasQuoted) {
            continue; // leading blanks
        }
        cells[count] += ch;
    }
    finish();
    cells.resize(count);
    if (!separator_) {
        separator_ = semicolons > commas ? ';' : ',';
    }
    return true;
}

} // namespace tavik::planning::detail
