#include "erlangb.h"

#include "commands.h"
#include "tavik/calculator.h"
#include "tavik/planning/question.h" // the planner's error kinds
#include "tavik/planning/text.h"

#include <new>
#include <optional>
#include <tuple>
#include <utility>

#include <algorithm>
#include <ostream>
#include <sstream>

namespace {

constexpr const char* kVersion = "erlangb (Tavik) " TAVIK_VERSION;

std::string Overview() {
    std::ostringstream text;
    text << "Usage: erlangb COMMAND [OPTIONS]\n\n"
            "Erlang B, Extended Erlang B, Engset, Erlang C and A for planners, true to\n"
            "15 digits at any size; --calculator gives the Tavik window's figures.\n\n"
            "Commands:\n";
    for (const erlangb::Command& c : erlangb::Commands()) {
        text << "  " << c.name << std::string(11 - std::string(c.name).size(), ' ') << c.summary
             << '\n';
    }
    text << "\nRun 'erlangb COMMAND --help' for a command's options.\n"
            "Options: --help, --version\n";
    return text.str();
}

// The answer to a call that names no command to run, or asks for a help
// text: its status, after what it printed; nullopt when a command is to run.
std::optional<int> Preamble(const std::vector<std::string>& args, const erlangb::Command* command,
                            std::ostream& out, std::ostream& err) {
    if (args.empty()) {
        err << "erlangb: missing command; see 'erlangb --help'\n";
        return 2;
    }
    if (args[0] == "--help" || args[0] == "-h" || args[0] == "help") {
        out << Overview();
        return 0;
    }
    if (args[0] == "--version") {
        out << kVersion << '\n';
        return 0;
    }
    if (!command) {
        err << "erlangb: unknown command '" << tavik::planning::Printable(args[0])
            << "'; see 'erlangb --help'\n";
        return 2;
    }
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << command->help;
        return 0;
    }
    return std::nullopt;
}

const erlangb::Command* Find(const std::vector<std::string>& args) {
    static const auto commands = erlangb::Commands();
    const auto c = std::find_if(commands.begin(), commands.end(), [&](const erlangb::Command& c) {
        return !args.empty() && args[0] == c.name;
    });
    return c == commands.end() ? nullptr : &*c;
}

} // namespace

int RunErlangB(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ErlangBLimits& limits) {
    const erlangb::Command* command = Find(args);
    if (const std::optional<int> status = Preamble(args, command, out, err)) {
        return *status;
    }
    // Held until the command is done, unless it starts its output sooner:
    // then what it wrote goes out, and the rest as it writes it.
    std::ostringstream held;
    std::ostream result(held.rdbuf());
    std::string failure;
    int status = 0;
    try {
        erlangb::Options options(command->name, command->options, args, limits);
        options.OnStartOutput([&] {
            options.requireAllUsed(command->name);
            out << held.str();
            held.str("");
            result.rdbuf(out.rdbuf());
        });
        command->run(options, result);
        options.requireAllUsed(command->name);
        // Copying the held answer may run out of memory too.
        out << held.str();
    } catch (const erlangb::UsageError& e) {
        std::tie(status, failure) = std::pair(2, e.what());
    } catch (const tavik::ERefusal& e) {
        std::tie(status, failure) = std::pair(2, e.what());
    } catch (const tavik::planner::DomainError& e) {
        std::tie(status, failure) = std::pair(2, e.what());
    } catch (const std::bad_alloc&) {
        std::tie(status, failure) = std::pair(1, "out of memory");
    } catch (const tavik::Error& e) {
        std::tie(status, failure) = std::pair(1, e.what());
    }
    // Whatever happened, the caller gets a clean floating-point state: the
    // planner's searches and a number read beyond the double range may leave
    // sticky flags behind (an exp or a conversion to a discarded infinity).
    tavik::ResetFloatingPoint();
    if (status != 0) {
        // Each line as the terminal can show it, whatever input it echoes.
        for (std::size_t at = 0, end = 0; at <= failure.size(); at = end + 1) {
            end = std::min(failure.find('\n', at), failure.size());
            err << (at ? "\n" : "erlangb: ")
                << tavik::planning::Printable(std::string_view(failure).substr(at, end - at));
        }
        err << '\n';
        return status;
    }
    out.flush();
    return out.good() ? 0 : 1;
}
