#include "erlangb.h"
#include "inputs.h"
#include "json_output.h"
#include "planner_commands.h"
#include "tavik/planning/intervals.h"

#include <fstream>
#include <sstream>

namespace erlangb {

namespace planning = tavik::planning;

namespace {

// A queue's question besides its traffic: hold, answer time, shrinkage.
planning::Question ReadQueue(const Options& o, planning::Goal goal) {
    o.require("--hold");
    o.require("--answer-time");
    planning::Question q;
    q.model = planning::Model::ErlangC;
    q.goal = goal;
    q.handlingTime = o.number("--hold");
    q.answerTime = o.number("--answer-time");
    q.shrinkage = o.number("--shrinkage", "0");
    return q;
}

void ReadTargets(const Options& o, planning::Question& q) {
    if (o.has("--service-level")) {
        q.serviceLevel = o.number("--service-level");
    }
    if (o.has("--asa")) {
        q.asa = o.number("--asa");
    }
    if (o.has("--max-occupancy")) {
        q.maxOccupancy = o.number("--max-occupancy");
    }
}

const std::vector<std::string> kHeaders = {"agents",  "P(wait)",   "service level",
                                           "ASA (s)", "occupancy", "scheduled"};
const std::vector<std::string> kKeys = {"agents", "wait_probability", "service_level",
                                        "asa",    "occupancy",        "scheduled"};

void AddRow(FigureTable& table, const planning::Figures& f, std::vector<std::string> cells = {},
            std::vector<double> numbers = {}) {
    const auto agents = static_cast<int64_t>(f.count);
    const auto scheduled = static_cast<int64_t>(f.scheduled);
    const std::vector<std::string> texts = {std::to_string(agents),      Probability(f.blocking),
                                            Probability(f.serviceLevel), Seconds(f.asa),
                                            Probability(f.occupancy),    std::to_string(scheduled)};
    const std::vector<double> values = {f.count,
                                        static_cast<double>(f.blocking),
                                        static_cast<double>(f.serviceLevel),
                                        static_cast<double>(f.asa),
                                        f.occupancy,
                                        f.scheduled};
    cells.insert(cells.end(), texts.begin(), texts.end());
    numbers.insert(numbers.end(), values.begin(), values.end());
    table.cells.push_back(std::move(cells));
    table.numbers.push_back(std::move(numbers));
}

void WriteFigures(const planning::Figures& f, const Options& o, std::ostream& out) {
    if (o.flag("--json") || o.flag("--csv")) {
        FigureTable one;
        one.headers = kHeaders;
        one.keys = kKeys;
        one.isText.assign(kKeys.size(), false);
        AddRow(one, f);
        WriteRecord(one, o, out);
        return;
    }
    out << "agents         " << Count(f.count) << '\n'
        << "P(wait)        " << Probability(f.blocking) << '\n'
        << "service level  " << Probability(f.serviceLevel) << '\n'
        << "ASA            " << Seconds(f.asa) << " s\n"
        << "occupancy      " << Probability(f.occupancy) << '\n'
        << "scheduled      " << Count(f.scheduled) << '\n';
}

// The counts either side of the answer, down to the smallest stable count.
void WriteAround(const planning::Answer& a, const Options& o, std::ostream& out) {
    FigureTable table;
    table.headers = kHeaders;
    table.keys = kKeys;
    table.headers.push_back("answer");
    table.keys.push_back("answer");
    table.isText.assign(table.keys.size(), false);
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        const bool answer = static_cast<int>(r) == a.answerRow;
        AddRow(table, a.rows[r]);
        table.cells.back().push_back(answer ? "*" : "");
        table.numbers.back().push_back(answer);
    }
    WriteTable(table, o, out);
}

// Solves, then writes the figures or the table around the answer.
void Answer(const planning::Question& q, const std::string& trafficOption, const Options& o,
            std::ostream& out) {
    const planning::Answer a = Refusing(trafficOption, [&] { return planning::Solve(q); });
    if (q.around > 0) {
        WriteAround(a, o, out);
        return;
    }
    WriteFigures(a.at, o, out);
}

std::string ReadAll(const Options& o, const std::string& path) {
    const ErlangBLimits& limits = o.limits();
    if (!limits.allowFiles && path != "-") {
        throw UsageError("--intervals: reading files is turned off");
    }
    std::ifstream file;
    std::istream* in = limits.input;
    if (path != "-") {
        file.open(path, std::ios::binary);
        if (!file) {
            throw UsageError("--intervals: cannot read '" + path + "'");
        }
        in = &file;
    }
    std::string text;
    char buffer[65536];
    while (in->read(buffer, sizeof buffer) || in->gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(in->gcount()));
        if (text.size() > limits.inputBytes) {
            throw UsageError("--intervals: '" + path + "' is larger than " +
                             std::to_string(limits.inputBytes) + " bytes");
        }
    }
    if (in->bad()) {
        throw UsageError("--intervals: cannot read '" + path + "'");
    }
    return text;
}

void Intervals(const Options& o, std::ostream& out) {
    for (const char* traffic :
         {"--traffic", "--users", "--per-user", "--calls", "--ccs", "--around"}) {
        if (o.has(traffic)) {
            throw UsageError(std::string(traffic) +
                             ": not with --intervals, which gives the calls");
        }
    }
    o.require("--answer-time");
    const std::string path = o.text("--intervals", "-");
    std::istringstream text(ReadAll(o, path));
    std::vector<std::string> problems;
    const std::vector<planning::Interval> intervals =
        planning::ReadIntervals(text, path == "-" ? "stdin" : path, problems);
    if (!problems.empty()) {
        std::string all;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            all += (i ? "\nerlangb: " : "") + problems[i];
        }
        throw UsageError(all);
    }
    planning::Question base;
    base.traffic.period = o.number("--period", "1800");
    ReadTargets(o, base);
    base.answerTime = o.number("--answer-time");
    base.shrinkage = o.number("--shrinkage", "0");
    FigureTable table;
    table.headers = {"interval", "calls", "hold", "traffic"};
    table.keys = {"interval", "calls", "hold", "traffic"};
    table.headers.insert(table.headers.end(), kHeaders.begin(), kHeaders.end());
    table.keys.insert(table.keys.end(), kKeys.begin(), kKeys.end());
    table.isText.assign(table.keys.size(), false);
    table.isText[0] = true;
    for (const planning::Interval& i : intervals) {
        planning::StaffedInterval s;
        try {
            // The calls are the file's; what is refused besides is the period's or a target's.
            s = Refusing("--period", [&] { return planning::StaffInterval(base, i); });
        } catch (const planning::IntervalError& e) {
            throw tavik::Error(path + ":" + std::to_string(e.line) + ": " + e.what());
        }
        AddRow(table, s.figures,
               {i.name, ShortestDouble(i.calls), ShortestDouble(i.hold), Erlangs(s.traffic)},
               {0, i.calls, i.hold, s.traffic});
    }
    WriteTable(table, o, out);
}

} // namespace

void Agents(const Options& o, std::ostream& out) {
    if (o.has("--intervals")) {
        Intervals(o, out);
        return;
    }
    const TrafficInput t = ReadTraffic(o);
    planning::Question q = ReadQueue(o, planning::Goal::Count);
    q.traffic = t.given;
    ReadTargets(o, q);
    q.around = ReadAround(o);
    Answer(q, t.option, o, out);
}

void Queue(const Options& o, std::ostream& out) {
    o.require("--agents");
    const double agents = o.number("--agents");
    const TrafficInput t = ReadTraffic(o);
    planning::Question q = ReadQueue(o, planning::Goal::Figures);
    q.channels = agents;
    q.traffic = t.given;
    q.around = ReadAround(o);
    Answer(q, t.option, o, out);
}

} // namespace erlangb
