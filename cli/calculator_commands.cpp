/*
 * Answers the four --calculator questions with the calculator engine. Each function reads its
 * options from o, computes one figure or a table, and writes it to out as one line per answer. The
 * table is built in full before anything is written.
 */
#include "calculator_commands.h"

#include "inputs.h"
#include "output.h"
#include "tavik/calculator.h"
#include "tavik/erlang.h"
#include "tavik/extended_text.h"

namespace erlangb {

using tavik::Extended;

void CalculatorChannels(const Options& o, std::ostream& out) {
    Extended traffic = 0;
    // The Traffic case still refuses --users or --per-user given alongside --traffic, so the two
    // sources of traffic are never both given.
    switch (tavik::PickTrafficSource(o.has("--traffic"), o.has("--users"), o.has("--per-user"))) {
    case tavik::TrafficSource::Traffic:
        if (o.has("--users") || o.has("--per-user")) {
            throw UsageError("give --traffic, or --users with --per-user, not both");
        }
        traffic = o.real("--traffic");
        break;
    case tavik::TrafficSource::Users: {
        // --per-user is read in its own statement before --users, so a bad --per-user is the error
        // reported first.
        const Extended per = o.real("--per-user");
        traffic = tavik::TrafficOfUsers(per, o.real("--users"));
        break;
    }
    case tavik::TrafficSource::Missing:
        throw UsageError("missing --traffic, or --users with --per-user");
    }
    // The default loss is given as text and read the same way as a loss typed on the command line.
    const Extended loss = o.real("--loss", "0.05");
    out << tavik::FormatChannels(tavik::FindChannelCount(traffic, loss)) << '\n';
}

void CalculatorTraffic(const Options& o, std::ostream& out) {
    o.require("--channels");
    const int32_t n = o.integer("--channels");
    const Extended loss = o.real("--loss", "0.05");
    // Read before the search, so that a bad number is a usage error first.
    const bool withUsers = o.has("--per-user");
    const Extended per = withUsers ? o.real("--per-user") : 0;
    const Extended traffic = tavik::OfferedTraffic(n, loss);
    // --exact swaps the four-decimal format for the shortest text that reads back exactly.
    const bool exact = o.flag("--exact");
    out << (exact ? tavik::ShortestText(traffic) : tavik::FormatTraffic(traffic, kSeparator))
        << '\n';
    if (withUsers) {
        const Extended users = tavik::UsersFor(traffic, per);
        out << (exact ? tavik::ShortestText(users) : tavik::FormatGeneral(users, kSeparator))
            << '\n';
    }
}

void CalculatorBlocking(const Options& o, std::ostream& out) {
    o.require("--channels");
    o.require("--traffic");
    const int32_t n = o.integer("--channels");
    const Extended b = tavik::BlockingProbability(n, o.real("--traffic"));
    out << (o.flag("--exact") ? tavik::ShortestText(b) : tavik::ExtendedText::General(b, 6))
        << '\n';
}

namespace {

// The whole table before any output: a failing cell leaves stdout empty.
std::vector<std::vector<std::string>> ComputeTable(const TableRange& request) {
    std::vector<std::vector<std::string>> rows{{"channels"}};
    rows[0].insert(rows[0].end(), request.lossTexts.begin(), request.lossTexts.end());
    // from and to are both included: a range of 1-100 gives 100 rows under the header row.
    for (int64_t n = request.from; n <= request.to; ++n) {
        std::vector<std::string> row{std::to_string(n)};
        for (std::size_t g = 0; g < request.losses.size(); ++g) {
            try {
                row.push_back(tavik::FormatTraffic(
                    tavik::OfferedTraffic(static_cast<int32_t>(n), request.losses[g]), kSeparator));
            } catch (const tavik::Error& e) {
                // The engine's message is wrapped with its cell and the loss as the user typed it,
                // e.g. "1 channel at loss 0.01: ...".
                throw tavik::Error(std::to_string(n) + (n == 1 ? " channel" : " channels") +
                                   " at loss " + request.lossTexts[g] + ": " + e.what());
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace

void CalculatorTable(const Options& o, std::ostream& out) {
    const TableRange request = ReadTableRange(o, true);
    // With --csv the rows are laid out as comma-separated values; otherwise they are laid out as
    // text columns.
    out << LayOut(ComputeTable(request), o.flag("--csv"));
}

} // namespace erlangb
