#include "erlangb.h"

#include "commands.h"
#include "tavik/calculator.h"
#include "tavik/planning/question.h" // the planner's error kinds

#include <new>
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

} // namespace

int RunErlangB(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
               const ErlangBLimits& limits) {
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
    const auto commands = erlangb::Commands();
    const auto command = std::find_if(commands.begin(), commands.end(),
                                      [&](const erlangb::Command& c) { return args[0] == c.name; });
    if (command == commands.end()) {
        err << "erlangb: unknown command '" << args[0] << "'; see 'erlangb --help'\n";
        return 2;
    }
    if (std::find(args.begin(), args.end(), "--help") != args.end()) {
        out << command->help;
        return 0;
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
        err << "erlangb: " << failure << '\n';
        return status;
    }
    out << held.str();
    out.flush();
    return out.good() ? 0 : 1;
}
