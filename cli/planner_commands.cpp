#include "planner_commands.h"

#include "calculator_commands.h"
#include "inputs.h"
#include "output.h"
#include "tavik/planner.h"

#include <cmath>
#include <exception>
#include <limits>
#include <thread>

namespace erlangb {

namespace pl = tavik::planner;
using tavik::Extended;

namespace {

constexpr double kNone = std::numeric_limits<double>::quiet_NaN();

// Erlang B, or Extended Erlang B with --retry, or Engset with --sources.
struct Model {
    enum Kind { ErlangB, Retry, Engset } kind = ErlangB;
    double retry = 0, sources = 0;
};

Model ReadModel(const Options& o) {
    if (o.has("--retry") && o.has("--sources")) {
        throw UsageError("give --retry or --sources, not both");
    }
    Model m;
    if (o.has("--retry")) {
        m = {Model::Retry, o.number("--retry"), 0};
    } else if (o.has("--sources")) {
        m = {Model::Engset, 0, o.number("--sources")};
    }
    return m;
}

double Loss(const Options& o) {
    return o.number("--loss", "0.05");
}

// The channel count's figures under the model, as table columns.
struct BlockingColumns {
    std::vector<std::string> headers, keys;
};

BlockingColumns ColumnsOf(const Model& m) {
    switch (m.kind) {
    case Model::Retry:
        return {{"blocking", "offered traffic", "lost traffic"},
                {"blocking", "offered_traffic", "lost_traffic"}};
    case Model::Engset:
        return {{"call congestion", "time congestion"}, {"call_congestion", "time_congestion"}};
    case Model::ErlangB:
        break;
    }
    return {{"blocking"}, {"blocking"}};
}

// The model's figures for a channel count: probabilities, then traffics.
std::vector<Extended> FiguresAt(const Model& m, double channels, double traffic) {
    switch (m.kind) {
    case Model::Retry: {
        const pl::RetryFigures f = pl::ExtendedErlangB(channels, traffic, m.retry);
        return {f.blocking, f.offeredTraffic, f.lostTraffic};
    }
    case Model::Engset: {
        const pl::EngsetFigures f = pl::Engset(m.sources, channels, traffic);
        return {f.callCongestion, f.timeCongestion};
    }
    case Model::ErlangB:
        break;
    }
    return {pl::ErlangB(channels, traffic)};
}

std::string FigureText(const Model& m, std::size_t column, Extended v) {
    return m.kind == Model::Retry && column > 0 ? Erlangs(v) : Probability(v);
}

} // namespace

void WriteTable(const FigureTable& table, const Options& o, std::ostream& out) {
    if (o.flag("--json")) {
        Json rows = Json::array();
        for (std::size_t r = 0; r < table.cells.size(); ++r) {
            Json row = Json::object();
            for (std::size_t c = 0; c < table.keys.size(); ++c) {
                const double v = table.numbers[r][c];
                if (table.isText[c]) {
                    row[table.keys[c]] = table.cells[r][c];
                } else if (table.keys[c] == "answer") {
                    row["answer"] = v != 0;
                } else if (table.keys[c] == "channels" || table.keys[c] == "agents" ||
                           table.keys[c] == "scheduled") {
                    row[table.keys[c]] = static_cast<int64_t>(v); // counts are whole
                } else {
                    row[table.keys[c]] = std::isnan(v) ? Json(nullptr) : Json(v);
                }
            }
            rows.push_back(std::move(row));
        }
        out << JsonText(rows);
        return;
    }
    std::vector<std::vector<std::string>> rows{table.headers};
    rows.insert(rows.end(), table.cells.begin(), table.cells.end());
    out << LayOut(rows, o.flag("--csv"));
}

void PlannerChannels(const Options& o, std::ostream& out) {
    const TrafficInput t = ReadTraffic(o);
    const double loss = Loss(o);
    const Model m = ReadModel(o);
    const int around = ReadAround(o);
    pl::ChannelSolution s;
    bool hasFractional = true;
    Refusing(t.option, [&] {
        switch (m.kind) {
        case Model::ErlangB:
            s = pl::ErlangBChannels(t.erlangs, loss);
            break;
        case Model::Retry:
            s = pl::ExtendedErlangBChannels(t.erlangs, loss, m.retry);
            break;
        case Model::Engset: {
            const pl::EngsetChannels e = pl::EngsetChannelsFor(m.sources, t.erlangs, loss);
            s = {e.channels, kNone, e.congestion};
            hasFractional = false;
            break;
        }
        }
    });
    if (around > 0) {
        const BlockingColumns columns = ColumnsOf(m);
        FigureTable table;
        table.headers = {"channels"};
        table.keys = {"channels"};
        table.headers.insert(table.headers.end(), columns.headers.begin(), columns.headers.end());
        table.keys.insert(table.keys.end(), columns.keys.begin(), columns.keys.end());
        table.headers.push_back("answer");
        table.keys.push_back("answer");
        table.isText.assign(table.keys.size(), false);
        const int64_t last =
            m.kind == Model::Engset
                ? std::min<int64_t>(s.channels + around, static_cast<int64_t>(m.sources))
                : s.channels + around;
        for (int64_t n = std::max<int64_t>(0, s.channels - around); n <= last; ++n) {
            const auto figures =
                Refusing(t.option, [&] { return FiguresAt(m, static_cast<double>(n), t.erlangs); });
            std::vector<std::string> cells{std::to_string(n)};
            std::vector<double> numbers{static_cast<double>(n)};
            for (std::size_t c = 0; c < figures.size(); ++c) {
                cells.push_back(FigureText(m, c, figures[c]));
                numbers.push_back(static_cast<double>(figures[c]));
            }
            cells.push_back(n == s.channels ? "*" : "");
            numbers.push_back(n == s.channels);
            table.cells.push_back(std::move(cells));
            table.numbers.push_back(std::move(numbers));
        }
        WriteTable(table, o, out);
        return;
    }
    if (o.flag("--json")) {
        Json j = Json::object();
        j["channels"] = s.channels;
        j["fractional"] = hasFractional ? Json(s.fractional) : Json(nullptr);
        j["blocking"] = static_cast<double>(s.blocking);
        out << JsonText(j);
        return;
    }
    out << s.channels;
    if (hasFractional) {
        out << " (" << (o.flag("--exact") ? ShortestDouble(s.fractional) : Erlangs(s.fractional))
            << ")";
    }
    out << '\n';
}

void PlannerTraffic(const Options& o, std::ostream& out) {
    o.require("--channels");
    const double channels = o.number("--channels");
    const double loss = Loss(o);
    const Model m = ReadModel(o);
    const bool withUsers = o.has("--per-user");
    const double perUser = withUsers ? o.number("--per-user") : 0;
    if (withUsers && !(perUser > 0)) {
        throw UsageError("--per-user: the traffic per user must be positive");
    }
    const double traffic = Refusing("--traffic", [&] {
        switch (m.kind) {
        case Model::Retry:
            return pl::ExtendedErlangBTraffic(channels, loss, m.retry);
        case Model::Engset:
            return pl::EngsetTraffic(m.sources, channels, loss);
        case Model::ErlangB:
            break;
        }
        return pl::ErlangBTraffic(channels, loss);
    });
    const double users = withUsers ? std::trunc(traffic / perUser) : 0;
    const bool exact = o.flag("--exact");
    if (o.flag("--json")) {
        Json j = Json::object();
        j["traffic"] = traffic;
        if (withUsers) {
            j["users"] = users;
        }
        out << JsonText(j);
        return;
    }
    out << (exact ? ShortestDouble(traffic) : Erlangs(traffic)) << '\n';
    if (withUsers) {
        out << ShortestDouble(users) << '\n';
    }
}

void PlannerBlocking(const Options& o, std::ostream& out) {
    o.require("--channels");
    const double channels = o.number("--channels");
    const TrafficInput t = ReadTraffic(o);
    const Model m = ReadModel(o);
    const auto figures = Refusing(t.option, [&] { return FiguresAt(m, channels, t.erlangs); });
    const BlockingColumns columns = ColumnsOf(m);
    if (o.flag("--json")) {
        Json j = Json::object();
        for (std::size_t c = 0; c < figures.size(); ++c) {
            j[columns.keys[c]] = static_cast<double>(figures[c]);
        }
        out << JsonText(j);
        return;
    }
    for (std::size_t c = 0; c < figures.size(); ++c) {
        const std::string value =
            o.flag("--exact") ? tavik::ShortestText(figures[c]) : FigureText(m, c, figures[c]);
        // A lone Erlang B blocking is the bare number, as scripts read it.
        out << (figures.size() > 1 ? columns.headers[c] + " " : "") << value << '\n';
    }
}

void PlannerTable(const Options& o, std::ostream& out) {
    const TableRange range = ReadTableRange(o);
    const Model m = ReadModel(o);
    std::vector<double> losses;
    for (std::size_t g = 0; g < range.losses.size(); ++g) {
        losses.push_back(static_cast<double>(range.losses[g]));
        if (!(losses.back() > 0 && losses.back() < 1)) {
            throw UsageError("--loss: the loss target must be between 0 and 1");
        }
    }
    Refusing("--traffic", [&] { return FiguresAt(m, 1, 0.5); }); // checks --retry, --sources
    const std::size_t rows = static_cast<std::size_t>(range.to - range.from + 1);
    std::vector<double> cells(rows * losses.size(), kNone);
    // Rows are independent: two threads share them, interleaved so that both
    // get big and small counts alike.
    auto work = [&](std::size_t first, std::size_t step, std::exception_ptr& failure) {
        try {
            for (std::size_t r = first; r < rows; r += step) {
                const double n = static_cast<double>(range.from + static_cast<int64_t>(r));
                for (std::size_t g = 0; g < losses.size(); ++g) {
                    double& cell = cells[r * losses.size() + g];
                    try {
                        switch (m.kind) {
                        case Model::Retry:
                            cell = pl::ExtendedErlangBTraffic(n, losses[g], m.retry);
                            break;
                        case Model::Engset:
                            cell = pl::EngsetTraffic(m.sources, n, losses[g]);
                            break;
                        case Model::ErlangB:
                            cell = pl::ErlangBTraffic(n, losses[g]);
                            break;
                        }
                    } catch (const pl::UnreachableTarget&) {
                        cell = kNone; // shown as "-": no traffic in range meets it
                    } catch (const pl::DomainError&) {
                        if (m.kind != Model::Engset || n <= m.sources) {
                            throw;
                        }
                        cell = kNone; // more channels than sources block nothing
                    } catch (const tavik::Error& e) {
                        throw tavik::Error(std::to_string(static_cast<int64_t>(n)) +
                                           " channels at loss " + range.lossTexts[g] + ": " +
                                           e.what());
                    }
                }
            }
        } catch (...) {
            failure = std::current_exception();
        }
    };
    std::exception_ptr failures[2];
    std::thread helper(work, 1, 2, std::ref(failures[1]));
    work(0, 2, failures[0]);
    helper.join();
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    FigureTable table;
    table.headers = {"channels"};
    table.headers.insert(table.headers.end(), range.lossTexts.begin(), range.lossTexts.end());
    if (o.flag("--json")) {
        table.keys = {"channels", "loss", "traffic"};
        table.isText = {false, false, false};
        for (std::size_t r = 0; r < rows; ++r) {
            for (std::size_t g = 0; g < losses.size(); ++g) {
                table.cells.push_back({"", "", ""});
                table.numbers.push_back({static_cast<double>(range.from + static_cast<int64_t>(r)),
                                         losses[g], cells[r * losses.size() + g]});
            }
        }
        WriteTable(table, o, out);
        return;
    }
    for (std::size_t r = 0; r < rows; ++r) {
        std::vector<std::string> row{std::to_string(range.from + static_cast<int64_t>(r))};
        for (std::size_t g = 0; g < losses.size(); ++g) {
            const double v = cells[r * losses.size() + g];
            row.push_back(std::isnan(v) ? "-" : Erlangs(v));
        }
        table.cells.push_back(std::move(row));
    }
    WriteTable(table, o, out);
}

} // namespace erlangb
