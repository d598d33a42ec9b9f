#include "inputs.h"

#include "tavik/planner/traffic.h"

#include <utility>

namespace erlangb {

TrafficInput ReadTraffic(const Options& o, double defaultPeriod) {
    const std::pair<const char*, bool> forms[] = {
        {"--traffic", o.has("--traffic")},
        {"--users", o.has("--users") || o.has("--per-user")},
        {"--calls", o.has("--calls")},
        {"--ccs", o.has("--ccs")},
    };
    int count = 0;
    for (const auto& form : forms) {
        count += form.second;
    }
    if (count > 1) {
        throw UsageError("give one traffic: --traffic, --users with --per-user, --calls or --ccs");
    }
    TrafficInput input;
    if (o.has("--traffic")) {
        input = {o.number("--traffic"), "--traffic"};
    } else if (o.has("--users") || o.has("--per-user")) {
        o.require("--users");
        o.require("--per-user");
        input = {o.number("--users") * o.number("--per-user"), "--users"};
    } else if (o.has("--calls")) {
        o.require("--hold");
        const double calls = o.number("--calls"), hold = o.number("--hold");
        const double period = o.number("--period", std::to_string(defaultPeriod));
        input = {Refusing("--calls",
                          [&] { return tavik::planner::TrafficFromCalls(calls, hold, period); }),
                 "--calls"};
    } else if (o.has("--ccs")) {
        const double ccs = o.number("--ccs");
        input = {Refusing("--ccs", [&] { return tavik::planner::TrafficFromCcs(ccs); }), "--ccs"};
    } else {
        throw UsageError(
            "missing the traffic: --traffic, --users with --per-user, --calls or --ccs");
    }
    return input;
}

int ReadAround(const Options& o) {
    if (!o.has("--around")) {
        return 0;
    }
    const int32_t k = o.integer("--around");
    if (k < 1 || k > 1000) {
        throw UsageError("--around: give a count from 1 to 1000");
    }
    if (static_cast<std::size_t>(2 * k + 1) > o.limits().tableCells) {
        throw UsageError("--around: a table of more than " + std::to_string(o.limits().tableCells) +
                         " rows");
    }
    return k;
}

std::string OptionOfMessage(const std::string& message, const std::string& trafficOption) {
    static const std::pair<const char*, const char*> kOptions[] = {
        {"the traffic", ""},
        {"the channel count", "--channels"},
        {"the loss target", "--loss"},
        {"the retry fraction", "--retry"},
        {"the source count", "--sources"},
        {"Engset", "--sources"},
        {"the agent count", "--agents"},
        {"Erlang C", "--agents"},
        {"the handling time", "--hold"},
        {"the holding time", "--hold"},
        {"the answer time", "--answer-time"},
        {"the service-level target", "--service-level"},
        {"the ASA target", "--asa"},
        {"the maximum occupancy", "--max-occupancy"},
        {"the shrinkage", "--shrinkage"},
        {"the call count", "--calls"},
        {"the period", "--period"},
        {"the CCS", "--ccs"},
        {"the offered traffic with retries", "--retry"},
    };
    std::string best;
    std::size_t bestLength = 0;
    for (const auto& [phrase, option] : kOptions) {
        const std::string p = phrase;
        if (message.rfind(p, 0) == 0 && p.size() > bestLength) {
            best = *option ? option : trafficOption;
            bestLength = p.size();
        }
    }
    return best;
}

} // namespace erlangb
