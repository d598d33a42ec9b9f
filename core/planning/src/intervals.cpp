#include "tavik/planning/intervals.h"

#include "tavik/numbers.h"
#include "tavik/planning/text.h"

#include <algorithm>
#include <cmath>

namespace tavik::planning {

namespace {

std::string Trim(std::string s) {
    const auto keep = [](unsigned char c) { return c != ' ' && c != '\t' && c != '\r'; };
    s.erase(s.begin(), std::find_if(s.begin(), s.end(), keep));
    s.erase(std::find_if(s.rbegin(), s.rend(), keep).base(), s.end());
    return s;
}

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts(1);
    for (char c : text) {
        if (c == at) {
            parts.emplace_back();
        } else {
            parts.back() += c;
        }
    }
    return parts;
}

// A row's patience: an empty cell leaves the row's callers patient.
bool ReadPatience(const std::string& cell, const std::string& where, Interval& interval,
                  std::vector<std::string>& problems) {
    try {
        interval.patience = static_cast<double>(tavik::ReadReal(cell, "."));
    } catch (const tavik::EConvertError& e) {
        problems.push_back(where + "column patience: " + e.what());
        return false;
    }
    if (!(interval.patience > 0 && interval.patience <= 1e7)) {
        problems.push_back(where + "column patience: '" + cell +
                           "' is not a time above 0 and up to 10^7 seconds");
        return false;
    }
    return true;
}

} // namespace

bool AnyPatience(const std::vector<Interval>& intervals) {
    return std::any_of(intervals.begin(), intervals.end(),
                       [](const Interval& i) { return !std::isnan(i.patience); });
}

std::vector<Interval> ReadIntervals(std::istream& in, const std::string& name,
                                    std::vector<std::string>& problems) {
    std::vector<Interval> intervals;
    std::string line;
    int number = 0;
    int columns[3] = {-1, -1, -1}; // interval, calls, hold
    static const char* const kColumns[3] = {"interval", "calls", "hold"};
    int patience = -1; // the optional column
    bool header = true;
    while (std::getline(in, line)) {
        ++number;
        if (Trim(line).empty()) {
            continue;
        }
        std::vector<std::string> cells = Split(line, ',');
        for (auto& cell : cells) {
            cell = Trim(cell);
        }
        const auto where = name + ":" + std::to_string(number) + ": ";
        if (header) {
            header = false;
            for (int c = 0; c < 3; ++c) {
                const auto it = std::find(cells.begin(), cells.end(), kColumns[c]);
                if (it == cells.end()) {
                    problems.push_back(where + "the header has no column " + kColumns[c]);
                } else {
                    columns[c] = static_cast<int>(it - cells.begin());
                }
            }
            if (!problems.empty()) {
                return {};
            }
            if (const auto it = std::find(cells.begin(), cells.end(), "patience");
                it != cells.end()) {
                patience = static_cast<int>(it - cells.begin());
            }
            continue;
        }
        Interval interval;
        interval.line = number;
        bool good = true;
        for (int c = 0; c < 3 && good; ++c) {
            if (columns[c] >= static_cast<int>(cells.size())) {
                problems.push_back(where + "column " + kColumns[c] + ": missing");
                good = false;
                break;
            }
            const std::string& cell = cells[columns[c]];
            if (c == 0) {
                interval.name = ToUtf8(cell);
                continue;
            }
            try {
                const auto v = static_cast<double>(tavik::ReadReal(cell, "."));
                (c == 1 ? interval.calls : interval.hold) = v;
                if (c == 1 && !(v >= 0 && v <= 1e12)) {
                    problems.push_back(where + "column calls: '" + cell +
                                       "' is not a count from 0 to 10^12");
                    good = false;
                } else if (c == 2 && !(v > 0 && v <= 1e7)) {
                    problems.push_back(where + "column hold: '" + cell +
                                       "' is not a time above 0 and up to 10^7 seconds");
                    good = false;
                }
            } catch (const tavik::EConvertError& e) {
                problems.push_back(where + "column " + kColumns[c] + ": " + e.what());
                good = false;
            }
        }
        if (good && patience >= 0 && patience < static_cast<int>(cells.size()) &&
            !cells[patience].empty()) {
            good = ReadPatience(cells[patience], where, interval, problems);
        }
        if (good) {
            intervals.push_back(std::move(interval));
        }
    }
    if (header) {
        problems.push_back(name + ": no header row");
    }
    for (std::string& p : problems) {
        p = ToUtf8(p); // they quote the file's cells
    }
    return intervals;
}

StaffedInterval StaffInterval(const Question& base, const Interval& interval) {
    Question q = base;
    const bool own = !std::isnan(interval.patience);
    q.model = own || base.model == Model::ErlangA ? Model::ErlangA : Model::ErlangC;
    if (own) {
        q.patience = interval.patience;
    }
    q.goal = Goal::Count;
    q.traffic.form = TrafficForm::Calls;
    q.traffic.calls = interval.calls;
    q.traffic.hold = q.handlingTime = interval.hold;
    q.around = 0;
    q.chart = false;
    StaffedInterval staffed;
    staffed.traffic = Erlangs(q.traffic);
    if (!(staffed.traffic > 0)) {
        // An interval without calls needs nobody: nobody waits.
        staffed.figures = {0, 0, kNone, kNone, kNone, 1, 0, 0, 0};
        if (q.model == Model::ErlangA) {
            staffed.figures.abandon = staffed.figures.meanWait = staffed.figures.queueLength = 0;
            staffed.figures.serviceLevelAnswered = 1;
        }
        return staffed;
    }
    try {
        staffed.figures = Solve(q).at;
    } catch (const planner::DomainError& e) {
        if (own && e.input() == Input::Patience) {
            // The file's own cell, not an option: said with its line.
            throw IntervalError(interval.line, std::string("column patience: ") + e.what());
        }
        throw;
    } catch (const Error& e) {
        throw IntervalError(interval.line, e.what());
    }
    return staffed;
}

} // namespace tavik::planning
