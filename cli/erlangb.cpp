#include "erlangb.h"

#include "tavik/calculator.h"
#include "tavik/erlang.h"
#include "tavik/numbers.h"

#include <algorithm>
#include <charconv>
#include <map>
#include <optional>
#include <ostream>
#include <sstream>
#include <stdexcept>

namespace {

using tavik::Extended;

constexpr const char* kVersion = "erlangb (Tavik) " TAVIK_VERSION;
constexpr const char* kSeparator = "."; // whatever the locale: scripts need one form

const char* const kOverview = R"(Usage: erlangb COMMAND [OPTIONS]

Erlang B lookups, as the Tavik calculator does them.

Commands:
  channels   the channels needed for a traffic at a loss
  traffic    the traffic a number of channels carries at a loss
  blocking   the blocking of a number of channels at a traffic
  table      the Erlang B table: traffic per channel count and loss

Run 'erlangb COMMAND --help' for a command's options.
Options: --help, --version
)";

struct Command {
    const char* name;
    const char* help;
    std::vector<std::string> options; // accepted options; flags end in '!'
};

const Command kCommands[] = {
    {"channels",
     R"(Usage: erlangb channels --traffic A [--loss G]
       erlangb channels --users U --per-user P [--loss G]

The smallest number of channels whose blocking does not exceed the loss G
(default 0.05), for A erlangs or for U users of P erlangs each.
)",
     {"--traffic", "--users", "--per-user", "--loss"}},
    {"traffic",
     R"(Usage: erlangb traffic --channels N [--loss G] [--per-user P] [--exact] [--precise]

The offered traffic that N channels carry at the loss G (default 0.05), as
the calculator shows it: four decimals. With --per-user, a second line gives
the users that traffic supports.

  --exact     the value in full (the shortest text that reads back exactly)
  --precise   the largest traffic whose blocking does not exceed G, to the
              last bit, instead of the calculator's 1e-4 relative tolerance;
              any loss strictly between 0 and 1
)",
     {"--channels", "--loss", "--per-user", "--exact!", "--precise!"}},
    {"blocking",
     R"(Usage: erlangb blocking --channels N --traffic A [--exact]

The Erlang B blocking probability of N channels offered A erlangs, to six
significant digits.

  --exact     the value in full (the shortest text that reads back exactly)
)",
     {"--channels", "--traffic", "--exact!"}},
    {"table",
     R"(Usage: erlangb table [--channels FROM-TO] [--loss G1,G2,...] [--csv] [--precise]

The classic Erlang B table: a row per channel count (default 1-100), a column
per loss (default 0.01,0.02,0.05), each cell the offered traffic in four
decimals.

  --csv       comma-separated values with a header row
  --precise   table values to the last bit instead of the calculator's
              1e-4 relative tolerance
)",
     {"--channels", "--loss", "--csv!", "--precise!"}},
};

// A failure of the command line itself: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// A conversion whose failure names the option it came from.
template <class F> auto Convert(const std::string& option, F read) {
    try {
        return read();
    } catch (const tavik::EConvertError& e) {
        throw UsageError(option + ": " + e.what());
    }
}

class Options {
public:
    Options(const Command& command, const std::vector<std::string>& args,
            const ErlangBLimits& limits)
        : limits_(limits) {
        for (std::size_t i = 1; i < args.size(); ++i) {
            std::string name = args[i];
            std::optional<std::string> value;
            if (const auto eq = name.find('=');
                name.rfind("--", 0) == 0 && eq != std::string::npos) {
                value = name.substr(eq + 1);
                name.resize(eq);
            }
            const auto& known = command.options;
            if (std::find(known.begin(), known.end(), name + "!") != known.end()) {
                if (value) {
                    throw UsageError(name + ": takes no value");
                }
                flags_.push_back(name);
                continue;
            }
            if (std::find(known.begin(), known.end(), name) == known.end()) {
                throw UsageError("unknown option '" + name + "' for " + command.name +
                                 "; see 'erlangb " + command.name + " --help'");
            }
            if (!value) {
                if (i + 1 == args.size()) {
                    throw UsageError(name + ": needs a value");
                }
                value = args[++i];
            }
            if (values_.count(name)) {
                throw UsageError(name + ": given twice");
            }
            values_[name] = *value;
        }
    }

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    bool flag(const std::string& name) const {
        return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
    }
    std::string text(const std::string& name, const std::string& fallback) const {
        const auto it = values_.find(name);
        return it == values_.end() ? fallback : it->second;
    }
    void require(const std::string& name) const {
        if (!has(name)) {
            throw UsageError("missing " + name);
        }
    }

    Extended real(const std::string& name, const std::string& fallback = "") const {
        return Convert(name, [&] { return tavik::ReadReal(text(name, fallback), kSeparator); });
    }
    int32_t integer(const std::string& name) const {
        return Convert(name, [&] { return tavik::ReadInteger(text(name, "")); });
    }
    const ErlangBLimits& limits() const { return limits_; }

private:
    ErlangBLimits limits_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> flags_;
};

std::string Significant(Extended value, int digits) {
    char buf[64];
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, digits);
    return std::string(buf, res.ptr);
}

// The traffic of n channels at the loss, the calculator's way or to the last bit.
Extended SearchTraffic(int32_t n, Extended loss, bool precise) {
    if (!precise) {
        return tavik::OfferedTraffic(n, loss);
    }
    try {
        return tavik::FindOfferedTrafficPrecise(n, loss);
    } catch (const std::domain_error& e) {
        throw UsageError(std::string("--precise: ") + e.what());
    }
}

void Channels(const Options& o, std::ostream& out) {
    Extended traffic = 0;
    if (o.has("--traffic")) {
        if (o.has("--users") || o.has("--per-user")) {
            throw UsageError("give --traffic, or --users with --per-user, not both");
        }
        traffic = o.real("--traffic");
    } else if (o.has("--users") && o.has("--per-user")) {
        const Extended per = o.real("--per-user");
        traffic = tavik::checked::Mul(per, o.real("--users"));
    } else {
        throw UsageError("missing --traffic, or --users with --per-user");
    }
    const Extended loss = o.real("--loss", "0.05");
    out << tavik::FormatChannels(tavik::FindChannelCount(traffic, loss)) << '\n';
}

void Traffic(const Options& o, std::ostream& out) {
    o.require("--channels");
    const int32_t n = o.integer("--channels");
    const Extended loss = o.real("--loss", "0.05");
    const std::optional<Extended> per =
        o.has("--per-user") ? std::optional(o.real("--per-user")) : std::nullopt;
    const Extended traffic = SearchTraffic(n, loss, o.flag("--precise"));
    const bool exact = o.flag("--exact");
    out << (exact ? tavik::ShortestText(traffic) : tavik::FormatTraffic(traffic, kSeparator))
        << '\n';
    if (per) {
        const Extended users = tavik::UsersFor(traffic, *per);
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

std::vector<std::string> Split(const std::string& text, char at) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (;;) {
        const std::size_t to = text.find(at, from);
        parts.push_back(text.substr(from, to - from));
        if (to == std::string::npos) {
            return parts;
        }
        from = to + 1;
    }
}

void Table(const Options& o, std::ostream& out) {
    const std::string range = o.text("--channels", "1-100");
    const std::size_t dash = range.find('-', 1);
    const auto count = [&](const std::string& t) {
        return Convert("--channels", [&] { return tavik::ReadInteger(t); });
    };
    const int32_t from = count(range.substr(0, dash));
    const int32_t to = dash == std::string::npos ? from : count(range.substr(dash + 1));
    if (from < 1 || to < from) {
        throw UsageError("--channels: '" + range + "' is not a range FROM-TO with 1 <= FROM <= TO");
    }
    std::vector<std::string> losses = Split(o.text("--loss", "0.01,0.02,0.05"), ',');
    std::vector<Extended> targets;
    for (const std::string& l : losses) {
        targets.push_back(Convert("--loss", [&] { return tavik::ReadReal(l, kSeparator); }));
    }
    // At most 2^32 rows: the product cannot wrap.
    const auto cells = static_cast<std::size_t>(int64_t{to} - from + 1) * targets.size();
    if (cells > o.limits().tableCells) {
        throw UsageError("--channels: a table of more than " +
                         std::to_string(o.limits().tableCells) + " cells");
    }
    const bool csv = o.flag("--csv");
    const bool precise = o.flag("--precise");

    // The whole table first: a failing cell leaves stdout empty.
    std::vector<std::vector<std::string>> rows;
    rows.push_back({"channels"});
    rows[0].insert(rows[0].end(), losses.begin(), losses.end());
    for (int64_t n = from; n <= to; ++n) {
        std::vector<std::string> row{std::to_string(n)};
        for (std::size_t g = 0; g < targets.size(); ++g) {
            try {
                row.push_back(tavik::FormatTraffic(
                    SearchTraffic(static_cast<int32_t>(n), targets[g], precise), kSeparator));
            } catch (const tavik::Error& e) {
                throw tavik::Error(std::to_string(n) + " channels at loss " + losses[g] + ": " +
                                   e.what());
            }
        }
        rows.push_back(std::move(row));
    }
    std::vector<std::size_t> width(rows[0].size(), 0);
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            width[c] = std::max(width[c], row[c].size());
        }
    }
    std::ostringstream text;
    for (const auto& row : rows) {
        for (std::size_t c = 0; c < row.size(); ++c) {
            if (csv) {
                text << (c ? "," : "") << row[c];
            } else {
                text << (c ? "  " : "") << std::string(width[c] - row[c].size(), ' ') << row[c];
            }
        }
        text << '\n';
    }
    out << text.str();
}

using Handler = void (*)(const Options&, std::ostream&);

Handler HandlerOf(const std::string& name) {
    if (name == "channels") {
        return Channels;
    }
    if (name == "traffic") {
        return Traffic;
    }
    if (name == "blocking") {
        return Blocking;
    }
    return Table;
}

} // namespace

int RunErlangB(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ErlangBLimits& limits) {
    if (args.empty()) {
        err << "erlangb: missing command; see 'erlangb --help'\n";
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << kOverview;
        return 0;
    }
    if (args[0] == "--version") {
        out << kVersion << '\n';
        return 0;
    }
    const Command* command = nullptr;
    for (const Command& c : kCommands) {
        if (args[0] == c.name) {
            command = &c;
        }
    }
    if (!command) {
        err << "erlangb: unknown command '" << args[0] << "'; see 'erlangb --help'\n";
        return 2;
    }
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << command->help;
        return 0;
    }
    std::ostringstream result;
    try {
        const Options options(*command, args, limits);
        HandlerOf(command->name)(options, result);
    } catch (const UsageError& e) {
        err << "erlangb: " << e.what() << '\n';
        return 2;
    } catch (const tavik::ERefusal& e) {
        err << "erlangb: " << e.what() << '\n';
        return 2;
    } catch (const tavik::Error& e) {
        tavik::ResetFloatingPoint();
        err << "erlangb: " << e.what() << '\n';
        return 1;
    }
    out << result.str();
    return out.good() ? 0 : 1;
}
