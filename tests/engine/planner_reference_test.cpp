// The planner engine against the 50-digit references of
// reference/planner_reference.tsv, made by reference/planner_reference.py.
#include "reference_rows.h"
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace tavik::planner;
using namespace tavik::reference;
using tavik::planner::Real;

// Each row of the erlang_b section supplies a channel count and a traffic as inputs. The blocking
// is compared with Close at its default tolerance, and r.text names the failing row in the
// message.
TEST(PlannerReference, ErlangBBlocking) {
    for (const auto& r : Rows("erlang_b", 2)) {
        EXPECT_TRUE(Close(ErlangB(r.in[0], r.in[1]), r.out[2])) << r.text;
    }
}

TEST(PlannerReference, ErlangBChannelsIsTheTrueSmallest) {
    for (const auto& r : Rows("erlang_b_channels", 2)) {
        // The count must equal the reference exactly, and its blocking must meet the target.
        // Together these show the count is enough and is also the smallest one, since the
        // reference holds the smallest.
        const ChannelSolution s = ErlangBChannels(r.in[0], r.in[1]);
        // Reference counts are read as reals and cast to int64_t so the comparison is exact.
        EXPECT_EQ(s.channels, static_cast<int64_t>(r.out[2])) << r.text;
        EXPECT_TRUE(Close(s.fractional, r.out[3], 1e-14L)) << r.text;
        EXPECT_LE(s.blocking, r.in[1]) << r.text;
    }
}

// The traffic inverse is checked at an explicit tolerance of 1e-14 instead of Close's default.
TEST(PlannerReference, ErlangBTraffic) {
    for (const auto& r : Rows("erlang_b_traffic", 2)) {
        EXPECT_TRUE(Close(ErlangBTraffic(r.in[0], r.in[1]), r.out[2], 1e-14L)) << r.text;
    }
}

// All three sections take channels, traffic and retry fraction as inputs, so every output here is
// read from index 3 onward.
TEST(PlannerReference, ExtendedErlangB) {
    for (const auto& r : Rows("retry", 3)) {
        const RetryFigures f = ExtendedErlangB(r.in[0], r.in[1], r.in[2]);
        EXPECT_TRUE(Close(f.blocking, r.out[3])) << r.text;
        EXPECT_TRUE(Close(f.offeredTraffic, r.out[4])) << r.text;
        EXPECT_TRUE(Close(f.lostTraffic, r.out[5])) << r.text;
    }
    for (const auto& r : Rows("retry_channels", 3)) {
        const ChannelSolution s = ExtendedErlangBChannels(r.in[0], r.in[1], r.in[2]);
        EXPECT_EQ(s.channels, static_cast<int64_t>(r.out[3])) << r.text;
        EXPECT_TRUE(Close(s.fractional, r.out[4], 1e-14L)) << r.text;
    }
    for (const auto& r : Rows("retry_traffic", 3)) {
        EXPECT_TRUE(Close(ExtendedErlangBTraffic(r.in[0], r.in[1], r.in[2]), r.out[3], 1e-14L))
            << r.text;
    }
}

TEST(PlannerReference, ErlangCFigures) {
    for (const auto& r : Rows("erlang_c", 4)) {
        // ErlangC takes agents, traffic, handling time and answer time, and its three figures sit
        // at output indices 4 to 6.
        const QueueFigures f = ErlangC(r.in[0], r.in[1], r.in[2], r.in[3]);
        EXPECT_TRUE(Close(f.waitProbability, r.out[4])) << r.text;
        EXPECT_TRUE(Close(f.serviceLevel, r.out[5])) << r.text;
        EXPECT_TRUE(Close(f.averageSpeedOfAnswer, r.out[6])) << r.text;
    }
}

// Each section sets only one staffing target and leaves the other StaffingTargets fields at their
// defaults. The count compared is therefore the one that target alone demands.
TEST(PlannerReference, ErlangCStaffing) {
    for (const auto& r : Rows("erlang_c_agents_sl", 4)) {
        StaffingTargets targets;
        targets.serviceLevel = r.in[3];
        EXPECT_EQ(ErlangCAgents(r.in[0], r.in[1], r.in[2], targets).agents,
                  static_cast<int64_t>(r.out[4]))
            << r.text;
    }
    for (const auto& r : Rows("erlang_c_agents_asa", 4)) {
        StaffingTargets targets;
        targets.averageSpeedOfAnswer = r.in[3];
        EXPECT_EQ(ErlangCAgents(r.in[0], r.in[1], r.in[2], targets).agents,
                  static_cast<int64_t>(r.out[4]))
            << r.text;
    }
}

TEST(PlannerReference, Engset) {
    for (const auto& r : Rows("engset", 3)) {
        const EngsetFigures f = Engset(r.in[0], r.in[1], r.in[2]);
        EXPECT_TRUE(Close(f.timeCongestion, r.out[3])) << r.text;
        EXPECT_TRUE(Close(f.callCongestion, r.out[4])) << r.text;
    }
    // One loop runs the checks for both congestion kinds. The kind string picks sections such as
    // engset_channels_call or engset_traffic_time, and the paired enum value goes to the solver.
    for (const auto& [kind, congestion] :
         {std::pair{"call", Congestion::Call}, std::pair{"time", Congestion::Time}}) {
        for (const auto& r : Rows(std::string("engset_channels_") + kind, 3)) {
            EXPECT_EQ(EngsetChannelsFor(r.in[0], r.in[1], r.in[2], congestion).channels,
                      static_cast<int64_t>(r.out[3]))
                << r.text;
        }
        for (const auto& r : Rows(std::string("engset_traffic_") + kind, 3)) {
            EXPECT_TRUE(
                Close(EngsetTraffic(r.in[0], r.in[1], r.in[2], congestion), r.out[3], 1e-14L))
                << r.text;
        }
    }
}

} // namespace
