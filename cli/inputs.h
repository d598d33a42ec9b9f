// Inputs that several planner commands share: the offered traffic in any of
// its forms, the count of --around, a table's range, and the option each of
// the engine's inputs is given by.
#pragma once

#include "options.h"
#include "tavik/planning/catalogue.h"
#include "tavik/planning/question.h"

#include <string>

namespace erlangb {

// The K of --around K: 0 when not given, at most 1000.
int ReadAround(const Options& o);

// A table's --channels FROM-TO and --loss list, within the cell limit; the
// calculator's counts as its 32-bit integers, the planner's as every count.
struct TableRange {
    int64_t from = 1, to = 100;
    std::vector<std::string> lossTexts;
    std::vector<tavik::Extended> losses;
};
TableRange ReadTableRange(const Options& o, bool calculator);

// The option that gives an input ("--retry" for the retry fraction); the
// traffic's is trafficOption. Empty for inputs no command takes.
std::string OptionOf(tavik::planning::Input input, const std::string& trafficOption);

// Runs a planning call; an input the engine refuses becomes a usage error
// naming the option it came from, the traffic's by trafficOption.
template <class F> auto Refusing(const std::string& trafficOption, F call) -> decltype(call());

} // namespace erlangb

template <class F>
auto erlangb::Refusing(const std::string& trafficOption, F call) -> decltype(call()) {
    try {
        return call();
    } catch (const tavik::planner::DomainError& e) {
        const std::string option = OptionOf(e.input(), trafficOption);
        throw UsageError(option.empty() ? e.what() : option + ": " + e.what());
    }
}
