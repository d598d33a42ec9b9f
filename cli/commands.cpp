#include "commands.h"

#include "output.h"
#include "tavik/calculator.h"
#include "tavik/erlang.h"

namespace erlangb {

namespace {

using tavik::Extended;

// The traffic of n channels at the loss, the calculator's way or to the last bit.
Extended SearchTraffic(int32_t n, Extended loss, bool precise) {
    if (!precise) {
        return tavik::OfferedTraffic(n, loss);
    }
    try {
        return tavik::FindOfferedTrafficPrecise(n, loss);
    } catch (const tavik::EOutOfDomain& e) {
        throw UsageError(std::string("--precise: ") + e.what());
    }
}

void Channels(const Options& o, std::ostream& out) {
    Extended traffic = 0;
    switch (tavik::PickTrafficSource(o.has("--traffic"), o.has("--users"), o.has("--per-user"))) {
    case tavik::TrafficSource::Traffic:
        if (o.has("--users") || o.has("--per-user")) {
            throw UsageError("give --traffic, or --users with --per-user, not both");
        }
        traffic = o.real("--traffic");
        break;
    case tavik::TrafficSource::Users: {
        const Extended per = o.real("--per-user");
        traffic = tavik::TrafficOfUsers(per, o.real("--users"));
        break;
    }
    case tavik::TrafficSource::Missing:
        throw UsageError("missing --traffic, or --users with --per-user");
    }
    const Extended loss = o.real("--loss", "0.05");
    out << tavik::FormatChannels(tavik::FindChannelCount(traffic, loss)) << '\n';
}

void Traffic(const Options& o, std::ostream& out) {
    o.require("--channels");
    const int32_t n = o.integer("--channels");
    const Extended loss = o.real("--loss", "0.05");
    // Read before the search, so that a bad number is a usage error first.
    const bool withUsers = o.has("--per-user");
    const Extended per = withUsers ? o.real("--per-user") : 0;
    const Extended traffic = SearchTraffic(n, loss, o.flag("--precise"));
    const bool exact = o.flag("--exact");
    out << (exact ? tavik::ShortestText(traffic) : tavik::FormatTraffic(traffic, kSeparator))
        << '\n';
    if (withUsers) {
        const Extended users = tavik::UsersFor(traffic, per);
        out << (exact ? tavik::ShortestText(users) : tavik::FormatGeneral(users, kSeparator))
            << '\n';
    }
}

void Blocking(const Options& o, std::ostream& out) {
    o.require("--channels");
    o.require("--traffic");
    const int32_t n = o.integer("--channels");
    const Extended b = tavik::BlockingProbability(n, o.real("--traffic"));
    out << (o.flag("--exact") ? tavik::ShortestText(b) : Significant(b, 6)) << '\n';
}

struct TableRequest {
    int32_t from = 1, to = 100;
    std::vector<std::string> lossTexts;
    std::vector<Extended> losses;
};

TableRequest ParseTable(const Options& o) {
    TableRequest request;
    const std::string range = o.text("--channels", "1-100");
    const std::size_t dash = range.find('-', 1);
    const auto count = [&](const std::string& t) {
        return Convert("--channels", [&] { return tavik::ReadInteger(t); });
    };
    request.from = count(range.substr(0, dash));
    request.to = dash == std::string::npos ? request.from : count(range.substr(dash + 1));
    if (request.from < 1 || request.to < request.from) {
        throw UsageError("--channels: '" + range + "' is not a range FROM-TO with 1 <= FROM <= TO");
    }
    request.lossTexts = Split(o.text("--loss", "0.01,0.02,0.05"), ',');
    for (const std::string& l : request.lossTexts) {
        request.losses.push_back(Convert("--loss", [&] { return tavik::ReadReal(l, kSeparator); }));
    }
    // At most 2^32 rows: the product cannot wrap.
    const auto cells =
        static_cast<std::size_t>(int64_t{request.to} - request.from + 1) * request.losses.size();
    if (cells > o.limits().tableCells) {
        throw UsageError("--channels: a table of more than " +
                         std::to_string(o.limits().tableCells) + " cells");
    }
    return request;
}

// The whole table before any output: a failing cell leaves stdout empty.
std::vector<std::vector<std::string>> ComputeTable(const TableRequest& request, bool precise) {
    std::vector<std::vector<std::string>> rows{{"channels"}};
    rows[0].insert(rows[0].end(), request.lossTexts.begin(), request.lossTexts.end());
    for (int64_t n = request.from; n <= request.to; ++n) {
        std::vector<std::string> row{std::to_string(n)};
        for (std::size_t g = 0; g < request.losses.size(); ++g) {
            try {
                row.push_back(tavik::FormatTraffic(
                    SearchTraffic(static_cast<int32_t>(n), request.losses[g], precise),
                    kSeparator));
            } catch (const tavik::Error& e) {
                throw tavik::Error(std::to_string(n) + " channels at loss " + request.lossTexts[g] +
                                   ": " + e.what());
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

void Table(const Options& o, std::ostream& out) {
    out << LayOut(ComputeTable(ParseTable(o), o.flag("--precise")), o.flag("--csv"));
}

const Command kCommands[] = {
    {"channels",
     "the channels needed for a traffic at a loss",
     R"(Usage: erlangb channels --traffic A [--loss G]
       erlangb channels --users U --per-user P [--loss G]

The smallest number of channels whose blocking does not exceed the loss G
(default 0.05), for A erlangs or for U users of P erlangs each.
)",
     {"--traffic", "--users", "--per-user", "--loss"},
     Channels},
    {"traffic",
     "the traffic a number of channels carries at a loss",
     R"(Usage: erlangb traffic --channels N [--loss G] [--per-user P] [--exact] [--precise]

The offered traffic that N channels carry at the loss G (default 0.05), as
the calculator shows it: four decimals. With --per-user, a second line gives
the users that traffic supports.

  --exact     the value in full (the shortest text that reads back exactly)
  --precise   the largest traffic whose blocking does not exceed G, to the
              last bit, instead of the calculator's 1e-4 relative tolerance;
              any loss strictly between 0 and 1
)",
     {"--channels", "--loss", "--per-user", "--exact!", "--precise!"},
     Traffic},
    {"blocking",
     "the blocking of a number of channels at a traffic",
     R"(Usage: erlangb blocking --channels N --traffic A [--exact]

The Erlang B blocking probability of N channels offered A erlangs, to six
significant digits.

  --exact     the value in full (the shortest text that reads back exactly)
)",
     {"--channels", "--traffic", "--exact!"},
     Blocking},
    {"table",
     "the Erlang B table: traffic per channel count and loss",
     R"(Usage: erlangb table [--channels FROM-TO] [--loss G1,G2,...] [--csv] [--precise]

The classic Erlang B table: a row per channel count (default 1-100), a column
per loss (default 0.01,0.02,0.05), each cell the offered traffic in four
decimals.

  --csv       comma-separated values with a header row
  --precise   table values to the last bit instead of the calculator's
              1e-4 relative tolerance
)",
     {"--channels", "--loss", "--csv!", "--precise!"},
     Table},
};

} // namespace

std::span<const Command> Commands() {
    return kCommands;
}

} // namespace erlangb
