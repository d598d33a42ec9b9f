// Inputs that several planner commands share: the offered traffic in any of
// its forms, the count of --around, and the option an engine error is about.
#pragma once

#include "options.h"

#include <functional>
#include <string>

namespace erlangb {

// The offered traffic and the option it was given by.
struct TrafficInput {
    double erlangs = 0;
    std::string option; // "--traffic", "--users", "--calls" or "--ccs"
};

// One of --traffic A, --users U --per-user P, --calls C --hold S [--period T]
// and --ccs X, whichever the command accepts. defaultPeriod is in seconds.
TrafficInput ReadTraffic(const Options& o, double defaultPeriod = 3600);

// The K of --around K: 0 when not given, at most 1000.
int ReadAround(const Options& o);

// Runs an engine call; an input the engine refuses becomes a usage error
// naming the option it came from, the traffic's by trafficOption.
template <class F> auto Refusing(const std::string& trafficOption, F call) -> decltype(call());

// The option the engine's message is about ("the retry fraction ..." is
// --retry), or an empty text.
std::string OptionOfMessage(const std::string& message, const std::string& trafficOption);

} // namespace erlangb

#include "tavik/planner/errors.h"

template <class F>
auto erlangb::Refusing(const std::string& trafficOption, F call) -> decltype(call()) {
    try {
        return call();
    } catch (const tavik::planner::DomainError& e) {
        const std::string option = OptionOfMessage(e.what(), trafficOption);
        throw UsageError(option.empty() ? e.what() : option + ": " + e.what());
    }
}
