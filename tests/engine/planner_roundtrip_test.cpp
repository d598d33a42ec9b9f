// The traffic a count carries at a loss, dimensioned again, gives the count
// back: the traffic is the largest double whose blocking meets the loss, so
// one double more needs one channel more. For every model, over a table of
// counts and losses.
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace {

using namespace tavik::planner;

struct Model {
    const char* name;
    std::function<double(double n, double loss)> traffic;
    std::function<int64_t(double traffic, double loss)> channels;
    double sources; // Engset; 0 elsewhere
};

TEST(PlannerRoundTrip, TheTrafficOfACountDimensionsBackToIt) {
    const Model models[] = {
        {"Erlang B", [](double n, double g) { return ErlangBTraffic(n, g); },
         [](double a, double g) { return ErlangBChannels(a, g).channels; }, 0},
        {"retries", [](double n, double g) { return ExtendedErlangBTraffic(n, g, 0.6); },
         [](double a, double g) { return ExtendedErlangBChannels(a, g, 0.6).channels; }, 0},
        {"Engset call", [](double n, double g) { return EngsetTraffic(5000, n, g); },
         [](double a, double g) { return EngsetChannelsFor(5000, a, g).channels; }, 5000},
        {"Engset time",
         [](double n, double g) { return EngsetTraffic(5000, n, g, Congestion::Time); },
         [](double a, double g) {
             return EngsetChannelsFor(5000, a, g, Congestion::Time).channels;
         },
         5000},
    };
    const double counts[] = {1, 2, 7, 15, 30, 100, 999, 1000, 4321};
    const double losses[] = {0.001, 0.01, 0.05, 0.2, 0.5};
    for (const Model& m : models) {
        for (double n : counts) {
            for (double g : losses) {
                const double a = m.traffic(n, g);
                EXPECT_EQ(m.channels(a, g), static_cast<int64_t>(n))
                    << m.name << ": " << n << " channels at " << g << " carry " << a;
                const double above = std::nextafter(a, HUGE_VAL);
                if (m.sources == 0 || above < m.sources) {
                    EXPECT_EQ(m.channels(above, g), static_cast<int64_t>(n) + 1)
                        << m.name << ": " << n << " channels at " << g << ", one double past " << a;
                }
            }
        }
    }
}

// The case a planner met: 1000 channels at 0.001.
TEST(PlannerRoundTrip, AThousandChannelsAtOnePerMille) {
    const double a = ErlangBTraffic(1000, 0.001);
    EXPECT_LE(ErlangB(1000, a), 0.001);
    EXPECT_GT(ErlangB(1000, std::nextafter(a, HUGE_VAL)), 0.001);
    EXPECT_EQ(ErlangBChannels(a, 0.001).channels, 1000);
}

} // namespace
