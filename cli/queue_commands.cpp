#include "erlangb.h"
#include "inputs.h"
#include "intervals.h"
#include "output.h"
#include "planner_commands.h"
#include "tavik/planner.h"

#include <cmath>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace erlangb {

namespace pl = tavik::planner;

namespace {

// The inputs of a queue besides its traffic.
struct QueueSetting {
    double hold = 0, answerTime = 0, shrinkage = 0;
};

QueueSetting ReadSetting(const Options& o) {
    o.require("--hold");
    o.require("--answer-time");
    return {o.number("--hold"), o.number("--answer-time"), o.number("--shrinkage", "0")};
}

pl::StaffingTargets ReadTargets(const Options& o) {
    pl::StaffingTargets targets;
    if (o.has("--service-level")) {
        targets.serviceLevel = o.number("--service-level");
    }
    if (o.has("--asa")) {
        targets.averageSpeedOfAnswer = o.number("--asa");
    }
    if (o.has("--max-occupancy")) {
        targets.maxOccupancy = o.number("--max-occupancy");
    }
    return targets;
}

struct Row {
    int64_t agents = 0;
    pl::QueueFigures figures;
    int64_t scheduled = 0;
};

Row RowAt(int64_t agents, double traffic, const QueueSetting& q) {
    return {agents, pl::ErlangC(static_cast<double>(agents), traffic, q.hold, q.answerTime),
            pl::StaffToSchedule(agents, q.shrinkage)};
}

const std::vector<std::string> kHeaders = {"agents",  "P(wait)",   "service level",
                                           "ASA (s)", "occupancy", "scheduled"};
const std::vector<std::string> kKeys = {"agents", "wait_probability", "service_level",
                                        "asa",    "occupancy",        "scheduled"};

void AddRow(FigureTable& table, const Row& r, std::vector<std::string> cells = {},
            std::vector<double> numbers = {}) {
    const std::vector<std::string> texts = {std::to_string(r.agents),
                                            Probability(r.figures.waitProbability),
                                            Probability(r.figures.serviceLevel),
                                            Seconds(r.figures.averageSpeedOfAnswer),
                                            Probability(r.figures.occupancy),
                                            std::to_string(r.scheduled)};
    const std::vector<double> values = {static_cast<double>(r.agents),
                                        static_cast<double>(r.figures.waitProbability),
                                        static_cast<double>(r.figures.serviceLevel),
                                        static_cast<double>(r.figures.averageSpeedOfAnswer),
                                        r.figures.occupancy,
                                        static_cast<double>(r.scheduled)};
    cells.insert(cells.end(), texts.begin(), texts.end());
    numbers.insert(numbers.end(), values.begin(), values.end());
    table.cells.push_back(std::move(cells));
    table.numbers.push_back(std::move(numbers));
}

void WriteFigures(const Row& r, const Options& o, std::ostream& out) {
    if (o.flag("--json")) {
        FigureTable one;
        AddRow(one, r);
        Json j = Json::object();
        for (std::size_t c = 0; c < kKeys.size(); ++c) {
            j[kKeys[c]] = one.numbers[0][c];
        }
        j["agents"] = r.agents;
        j["scheduled"] = r.scheduled;
        out << JsonText(j);
        return;
    }
    out << "agents         " << r.agents << '\n'
        << "P(wait)        " << Probability(r.figures.waitProbability) << '\n'
        << "service level  " << Probability(r.figures.serviceLevel) << '\n'
        << "ASA            " << Seconds(r.figures.averageSpeedOfAnswer) << " s\n"
        << "occupancy      " << Probability(r.figures.occupancy) << '\n'
        << "scheduled      " << r.scheduled << '\n';
}

// The counts either side of the answer, down to the smallest stable count.
void WriteAround(int64_t answer, int around, double traffic, const QueueSetting& q,
                 const std::string& trafficOption, const Options& o, std::ostream& out) {
    FigureTable table;
    table.headers = kHeaders;
    table.keys = kKeys;
    table.headers.push_back("answer");
    table.keys.push_back("answer");
    table.isText.assign(table.keys.size(), false);
    const auto stable = static_cast<int64_t>(std::floor(traffic)) + 1;
    for (int64_t n = std::max(stable, answer - around); n <= answer + around; ++n) {
        const Row r = Refusing(trafficOption, [&] { return RowAt(n, traffic, q); });
        AddRow(table, r);
        table.cells.back().push_back(n == answer ? "*" : "");
        table.numbers.back().push_back(n == answer);
    }
    WriteTable(table, o, out);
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
    const std::vector<Interval> intervals =
        ReadIntervals(text, path == "-" ? "stdin" : path, problems);
    if (!problems.empty()) {
        std::string all;
        for (std::size_t i = 0; i < problems.size(); ++i) {
            all += (i ? "\nerlangb: " : "") + problems[i];
        }
        throw UsageError(all);
    }
    const double period = o.number("--period", "1800");
    const pl::StaffingTargets targets = ReadTargets(o);
    const double answerTime = o.number("--answer-time"), shrinkage = o.number("--shrinkage", "0");
    FigureTable table;
    table.headers = {"interval", "calls", "hold", "traffic"};
    table.keys = {"interval", "calls", "hold", "traffic"};
    table.headers.insert(table.headers.end(), kHeaders.begin(), kHeaders.end());
    table.keys.insert(table.keys.end(), kKeys.begin(), kKeys.end());
    table.isText.assign(table.keys.size(), false);
    table.isText[0] = true;
    for (const Interval& i : intervals) {
        const double traffic =
            Refusing("--period", [&] { return pl::TrafficFromCalls(i.calls, i.hold, period); });
        Row r;
        if (traffic > 0) {
            try {
                const pl::Staffing s =
                    pl::ErlangCAgents(traffic, i.hold, answerTime, targets, shrinkage);
                r = {s.agents, s.figures, s.scheduled};
            } catch (const pl::DomainError& e) {
                const std::string option = OptionOfMessage(e.what(), "--intervals");
                throw UsageError((option.empty() ? "" : option + ": ") + e.what());
            } catch (const tavik::Error& e) {
                throw tavik::Error(path + ":" + std::to_string(i.line) + ": " + e.what());
            }
        } else {
            // An interval without calls needs nobody: nobody waits.
            r.figures.serviceLevel = 1;
        }
        AddRow(table, r,
               {i.name, ShortestDouble(i.calls), ShortestDouble(i.hold), Erlangs(traffic)},
               {0, i.calls, i.hold, traffic});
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
    const QueueSetting q = ReadSetting(o);
    const pl::StaffingTargets targets = ReadTargets(o);
    const int around = ReadAround(o);
    const pl::Staffing s = Refusing(t.option, [&] {
        return pl::ErlangCAgents(t.erlangs, q.hold, q.answerTime, targets, q.shrinkage);
    });
    if (around > 0) {
        WriteAround(s.agents, around, t.erlangs, q, t.option, o, out);
        return;
    }
    WriteFigures({s.agents, s.figures, s.scheduled}, o, out);
}

void Queue(const Options& o, std::ostream& out) {
    o.require("--agents");
    const double agents = o.number("--agents");
    if (agents != std::floor(agents) || !(agents >= 1 && agents <= pl::kMaxSize)) {
        throw UsageError("--agents: give a whole count from 1 to 100000000");
    }
    const TrafficInput t = ReadTraffic(o);
    const QueueSetting q = ReadSetting(o);
    const int around = ReadAround(o);
    const auto n = static_cast<int64_t>(agents);
    const Row r = Refusing(t.option, [&] { return RowAt(n, t.erlangs, q); });
    if (around > 0) {
        WriteAround(n, around, t.erlangs, q, t.option, o, out);
        return;
    }
    WriteFigures(r, o, out);
}

} // namespace erlangb
