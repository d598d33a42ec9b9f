// The planner engine: published table values, properties that hold across
// the domain, and the typed errors outside it.
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>

namespace {

using namespace tavik::planner;
using tavik::planner::Real;

// Relative error of a measured against b, in Real arithmetic through the planner's own fabs;
// callers always pass a nonzero b.
Real Relative(Real a, Real b) {
    return tavik::planner::fabs(a - b) / tavik::planner::fabs(b);
}

// Values as well-known tables and calculators print them, to their digits.
TEST(PlannerPublished, TableValues) {
    // ErlangB takes the channel count first and the traffic second. Each tolerance is half a unit
    // in the last printed digit, so 5e-8 matches seven decimals.
    EXPECT_NEAR(static_cast<double>(ErlangB(3, 10.4)), 0.7411421, 5e-8);
    EXPECT_NEAR(static_cast<double>(ErlangB(32.4, 30)), 0.0897575, 5e-8);
    EXPECT_NEAR(static_cast<double>(ErlangBTraffic(15, 0.01)), 8.1080, 5e-5);
    EXPECT_NEAR(static_cast<double>(ErlangBTraffic(15, 0.05)), 10.6327, 5e-5);
    // ErlangBChannels takes the traffic first and the loss target second, the reverse of ErlangB.
    EXPECT_EQ(ErlangBChannels(10, 0.02).channels, 17);
    const ChannelSolution thousand = ErlangBChannels(1000, 0.01);
    EXPECT_EQ(thousand.channels, 1029);
    EXPECT_NEAR(static_cast<double>(thousand.fractional), 1028.8499, 5e-5);
    EXPECT_EQ(ExtendedErlangBChannels(35, 0.03, 0.6).channels, 44);
    // 14 agents carry 10 erlangs with 180-second calls and a 20-second answer time, so the
    // occupancy is traffic over agents, 10 / 14.
    const QueueFigures queue = ErlangC(14, 10, 180, 20);
    EXPECT_NEAR(static_cast<double>(queue.waitProbability), 0.1741319, 5e-8);
    EXPECT_NEAR(static_cast<double>(queue.serviceLevel), 0.88835, 5e-6);
    EXPECT_NEAR(static_cast<double>(queue.averageSpeedOfAnswer), 7.836, 5e-4);
    EXPECT_DOUBLE_EQ(queue.occupancy, 10.0 / 14);
}

// In the first half the traffic is fixed and the channel count grows; in the second half the count
// is fixed and the traffic grows.
TEST(PlannerProperties, BlockingFallsWithChannelsAndRisesWithTraffic) {
    for (double a : {0.001, 0.7, 9.5, 150.0, 4321.0, 2.5e5}) {
        // Starting above any probability lets the first step pass the strict comparison.
        Real previous = 2;
        for (double step = 0; step <= 60; ++step) {
            // The count runs from 0 to 2a + 60 / 7 over 61 steps. For a = 150, step 30 gives x =
            // 150 + 30 / 7, about 154.3.
            const double x = a * step / 30 + step / 7;
            const Real b = ErlangB(x, a);
            // Strictly, until the blocking leaves the extended range as 0.
            EXPECT_TRUE(b < previous || (b == 0 && previous == 0)) << "x " << x << " a " << a;
            EXPECT_GE(b, 0);
            previous = b;
        }
    }
    // The traffic climbs by 7% a step from x / 50 up to just under 3x.
    for (double x : {0.25, 3.0, 77.5, 1500.0, 1e6}) {
        Real previous = -1;
        for (double a = x / 50; a < 3 * x; a *= 1.07) {
            const Real b = ErlangB(x, a);
            // Starting at -1 lets leading blockings that underflow to 0 pass, but once a blocking
            // is positive it must keep rising.
            EXPECT_TRUE(b > previous || (b == 0 && previous <= 0)) << "x " << x << " a " << a;
            EXPECT_LE(b, 1);
            previous = b;
        }
    }
}

// For each target and traffic this checks four things. The fractional count reproduces the target.
// The whole count meets it, and one channel fewer misses it. The traffic at the fractional count
// gives the input traffic back.
TEST(PlannerProperties, InversesLandBackOnTheirInputs) {
    for (double target : {1e-12, 1e-4, 0.01, 0.05, 0.3, 0.9}) {
        for (double a : {0.05, 2.0, 47.0, 800.0, 1e5, 3e6}) {
            const ChannelSolution s = ErlangBChannels(a, target);
            EXPECT_LT(Relative(ErlangB(s.fractional, a), target), 1e-12L) << a << " " << target;
            EXPECT_LE(ErlangB(static_cast<double>(s.channels), a), target);
            if (s.channels > 1) {
                EXPECT_GT(ErlangB(static_cast<double>(s.channels - 1), a), target);
            }
            // The fractional count is narrowed to double before the traffic inverse, so the 1e-13
            // check also absorbs that rounding.
            const double x = s.fractional;
            const double traffic = ErlangBTraffic(x, target);
            EXPECT_LT(Relative(traffic, a), 1e-13L) << a << " " << target;
        }
    }
    // The traffic solved for 60 channels at 2% must give back 2% blocking, from no retries up to
    // 95%.
    for (double retry : {0.0, 0.4, 0.95}) {
        const double a = ExtendedErlangBTraffic(60, 0.02, retry);
        EXPECT_LT(Relative(ExtendedErlangB(60, a, retry).blocking, 0.02), 1e-13L) << retry;
    }
    for (auto congestion : {Congestion::Call, Congestion::Time}) {
        // EngsetTraffic takes sources, channels, the target and the congestion kind. The result is
        // checked against the matching Engset figure.
        const double a = EngsetTraffic(80, 30, 0.01, congestion);
        const EngsetFigures f = Engset(80, 30, a);
        const Real back = congestion == Congestion::Call ? f.callCongestion : f.timeCongestion;
        EXPECT_LT(Relative(back, 0.01), 1e-13L);
    }
}

// With a retry fraction of 0, the blocking must equal plain Erlang B exactly, not just nearly. The
// offered traffic must equal the input traffic exactly too.
TEST(PlannerProperties, NoRetriesIsErlangB) {
    for (double x : {0.5, 12.0, 300.0, 2e5}) {
        for (double a : {0.3, 11.0, 280.0, 2.1e5}) {
            const RetryFigures f = ExtendedErlangB(x, a, 0);
            EXPECT_EQ(f.blocking, ErlangB(x, a));
            EXPECT_EQ(f.offeredTraffic, a);
        }
    }
    EXPECT_EQ(ExtendedErlangBChannels(400, 0.01, 0).channels, ErlangBChannels(400, 0.01).channels);
}

TEST(PlannerProperties, RetriesRaiseTheOfferedTrafficToTheFixedPoint) {
    const RetryFigures f = ExtendedErlangB(44, 35, 0.6);
    // The offered traffic solves O = A + R * O * B. Here that is O = 35 + 0.6 * O * B, checked to
    // 1e-15 relative.
    EXPECT_LT(Relative(f.offeredTraffic, 35 + 0.6 * f.offeredTraffic * f.blocking), 1e-15L);
    // The retries offer more than 35 erlangs to the same 44 channels, so the blocking rises above
    // plain Erlang B.
    EXPECT_GT(f.blocking, ErlangB(44, 35));
}

// Where the answer lies within rounding of a bracket's end, the value there
// can come out on the wrong side of 0; the solve still answers, at that end.
// References: planner_reference.py's formulas in mpmath at 50 digits.
TEST(PlannerProperties, AnswersAtABracketEndThatRoundingBlurs) {
    // Inputs are channels, traffic and retry fraction; the expected offered traffic, blocking and
    // lost traffic come from the 50-digit references.
    struct Retry {
        double channels, traffic, retry;
        double offered;
        Real blocking, lost;
    };
    const Retry retries[] = {
        // R B far below rounding: the retries add nothing.
        {2.8351092476867672, 1.6999999999999998e-06, 0.0001, 1.6999999999999998e-06,
         8.969952285737891362220255e-18L, 1.524739399386583823457442e-23L},
// Beyond double's range, as are IBM double-double's (ppc64el) and the pair's.
#if LDBL_MAX_EXP >= 16384 && !defined(TAVIK_PLANNER_DOUBLE_DOUBLE)
        {1000, 3, 0.9, 3, 1.635788127686694686350678e-2092L, 4.907364383060082969398247e-2093L},
#endif
        // No channels: every call retries, and A / (1 - R) is offered.
        {0, 7, 0.9, 70.000000000000014, 1, 7},
    };
    for (const Retry& c : retries) {
        const RetryFigures f = ExtendedErlangB(c.channels, c.traffic, c.retry);
        // The offered traffic is compared exactly, including A / (1 - R) = 70.000000000000014 for
        // 7 erlangs at a retry fraction of 0.9.
        EXPECT_EQ(f.offeredTraffic, c.offered) << c.channels << " " << c.traffic;
        EXPECT_LT(Relative(f.blocking, c.blocking), 1e-15L) << c.channels << " " << c.traffic;
        EXPECT_LT(Relative(f.lostTraffic, c.lost), 1e-15L) << c.channels << " " << c.traffic;
    }
    // A target this near 1 places the traffic only to about 1e-19 / (1 - target).
    struct Traffic {
        double channels, target;
        Real traffic;
    };
    const Traffic traffics[] = {
        {1e-06, 0.9999999999999, 9996890.514695984151293262L},
        {4.1033867299999985e-05, 0.999999999999, 41034774.0598091309033343L},
    };
    for (const Traffic& c : traffics) {
        // The 1e-6 tolerance follows from the bound above: with 1 - target near 1e-12, about 1e-19
        // / 1e-12 leaves roughly seven good digits.
        EXPECT_LT(Relative(ErlangBTraffic(c.channels, c.target), c.traffic), 1e-6L) << c.channels;
    }
}

// As the sources grow tenfold, the call congestion must strictly approach Erlang B for 20 channels
// and 12 erlangs. At every size it stays below the time congestion.
TEST(PlannerProperties, EngsetTendsToErlangBAsSourcesGrow) {
    Real previousGap = 1;
    for (double sources : {100.0, 1e3, 1e4, 1e5, 1e6, 1e7}) {
        const EngsetFigures f = Engset(sources, 20, 12);
        const Real gap = Relative(f.callCongestion, ErlangB(20, 12));
        EXPECT_LT(gap, previousGap) << sources;
        EXPECT_LT(f.callCongestion, f.timeCongestion);
        previousGap = gap;
    }
    // At ten million sources the gap to Erlang B must be under 1e-5.
    EXPECT_LT(previousGap, 1e-5L);
}

// Service level, answer speed and occupancy limits all apply at once, with 30% shrinkage.
TEST(PlannerProperties, StaffingMeetsEveryTargetWithTheFewestAgents) {
    StaffingTargets targets;
    targets.serviceLevel = 0.8;
    targets.averageSpeedOfAnswer = 15;
    targets.maxOccupancy = 0.85;
    for (double a : {3.0, 45.5, 400.0, 1e4}) {
        const Staffing s = ErlangCAgents(a, 180, 20, targets, 0.3);
        EXPECT_GE(s.figures.serviceLevel, 0.8);
        EXPECT_LE(s.figures.averageSpeedOfAnswer, 15);
        EXPECT_LE(s.figures.occupancy, 0.85);
        // One agent fewer must fail at least one target, or be no more than the traffic. At that
        // count ErlangC itself refuses an unstable queue, as InputsOutsideTheDomain shows.
        const QueueFigures fewer = ErlangC(static_cast<double>(s.agents - 1), a, 180, 20);
        EXPECT_TRUE(fewer.serviceLevel < 0.8 || fewer.averageSpeedOfAnswer > 15 ||
                    fewer.occupancy > 0.85 || s.agents - 1 <= a)
            << a;
        // The scheduled staff is the shrinkage-adjusted count of the same agents.
        EXPECT_EQ(s.scheduled, StaffToSchedule(s.agents, 0.3));
    }
}

TEST(PlannerProperties, StaffToScheduleCountsAWholeQuotientOnce) {
    // The results fit agents divided by one minus shrinkage, rounded up. 8 / 0.8 = 10, and 7 / 0.7
    // also gives 10, although 0.7 is not exact in binary. 11 / 0.7 = 15.71 rounds to 16, and a
    // shrinkage of 0 changes nothing.
    EXPECT_EQ(StaffToSchedule(8, 0.2), 10);
    EXPECT_EQ(StaffToSchedule(7, 0.3), 10);
    EXPECT_EQ(StaffToSchedule(14, 0.3), 20);
    EXPECT_EQ(StaffToSchedule(11, 0.3), 16);
    EXPECT_EQ(StaffToSchedule(5, 0), 5);
}

// A quotient counts as whole within 1e-9 of it, relative to its size, and
// no further: 1e-7 above 10 is a part of an agent, rounded up.
TEST(PlannerProperties, StaffToScheduleToleratesOnlyRoundingNoise) {
    const struct {
        double agents, shrinkage;
        int64_t staff;
    } cases[] = {
        {10, 1e-11, 10},       // 10.0000000001: rounding noise
        {10, 1e-8, 11},        // 10.0000001
        {10, 1e-7, 11},        // 10.000001
        {1e6, 1e-13, 1000000}, // 1000000.0000001
        {1e6, 1e-8, 1000001},  // 1000000.01
        {1e6, 1e-7, 1000001},  // 1000000.1
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StaffToSchedule(c.agents, c.shrinkage), c.staff)
            << c.agents << " at " << c.shrinkage;
    }
}

// The real agents of the binding target, to the digits of the 50-digit
// references; a root search cut short names its finder and its bound.
TEST(PlannerProperties, FractionalAgentsOfTheBindingTarget) {
    // Targets are brace-initialised in the order service level, average speed of answer, then
    // maximum occupancy.
    const struct {
        double traffic, answerTime;
        StaffingTargets targets;
        double agents, fractional;
    } cases[] = {
        {10, 20, {0.8, std::nullopt, std::nullopt}, 14, 13.037206466407791931},
        {10, 0, {std::nullopt, 25.0, std::nullopt}, 13, 12.541644584795167975},
        {10, 20, {0.8, std::nullopt, 0.5}, 20, 20}, // the occupancy binds: 10 / 0.5
    };
    for (const auto& c : cases) {
        // The arguments are traffic, handling time, answer time, targets, the whole agent count
        // and a step bound. Each expected fractional count lies at or below its whole count.
        EXPECT_NEAR(ErlangCFractionalAgents(c.traffic, 180, c.answerTime, c.targets, c.agents, 100),
                    c.fractional, 1e-13 * c.fractional)
            << c.traffic << " on " << c.agents;
    }
    try {
        // A bound of a single step cannot finish the root search, so an IterationLimit must be
        // thrown.
        ErlangCFractionalAgents(10, 180, 20, {0.8, std::nullopt, std::nullopt}, 14, 1);
        ADD_FAILURE() << "a root in one step";
    } catch (const IterationLimit& e) {
        // rfind at position 0 tests that the message begins with the finder's name and the step
        // count.
        EXPECT_EQ(std::string(e.what()).rfind("RisingRoot: no root within 1 steps in [", 0), 0u)
            << e.what();
    }
}

TEST(PlannerProperties, TrafficFromCounts) {
    // Traffic is calls times seconds per call over the period: 360 * 180 / 3600 = 18, and 100 * 90
    // / 1800 = 5. 360 CCS is 36,000 call-seconds in an hour, which is 10 erlangs.
    EXPECT_DOUBLE_EQ(TrafficFromCalls(360, 180, 3600), 18);
    EXPECT_DOUBLE_EQ(TrafficFromCalls(100, 90, 1800), 5);
    EXPECT_DOUBLE_EQ(TrafficFromCcs(360), 10);
}

// Pairs a call that must throw with a fragment its message must contain; name labels any failure.
struct Refusal {
    const char* name;
    std::function<void()> call;
    const char* message;
};

// E is caught before std::exception, so the expected type is tested first, and any other standard
// exception counts as the wrong kind. A call that returns normally fails the test.
template <class E> void ExpectRefusal(const Refusal& r) {
    try {
        r.call();
        ADD_FAILURE() << r.name << ": no error";
    } catch (const E& e) {
        EXPECT_NE(std::string(e.what()).find(r.message), std::string::npos)
            << r.name << ": " << e.what();
    } catch (const std::exception& e) {
        ADD_FAILURE() << r.name << ": wrong kind of error: " << e.what();
    }
}

TEST(PlannerErrors, InputsOutsideTheDomain) {
    // The lambdas that use nan and inf capture them by reference; the rest capture nothing.
    const double nan = std::nan(""), inf = INFINITY;
    const Refusal refusals[] = {
        {"negative traffic", [] { ErlangB(5, -1); }, "the traffic must be positive"},
        {"zero traffic", [] { ErlangB(5, 0); }, "the traffic must be positive"},
        {"NaN traffic", [&] { ErlangB(5, nan); }, "the traffic must be a finite number"},
        {"infinite channels", [&] { ErlangB(inf, 5); },
         "the channel count must be a finite number"},
        {"negative channels", [] { ErlangB(-0.5, 5); }, "the channel count must not be negative"},
        {"huge channels", [] { ErlangB(2e8, 5); }, "at most 100000000"},
        {"target of 1", [] { ErlangBChannels(5, 1); }, "the loss target must be between 0 and 1"},
        {"target of 0", [] { ErlangBTraffic(5, 0); }, "the loss target must be between 0 and 1"},
        {"no channels", [] { ErlangBTraffic(0, 0.1); }, "the channel count must be positive"},
        {"retry of 1", [] { ExtendedErlangB(5, 3, 1); }, "the retry fraction must be"},
        {"unstable queue", [] { ErlangC(10, 10, 180, 20); },
         "Erlang C needs more agents than erlangs: with 10 erlangs on 10 agents the queue grows "
         "without bound"},
        {"no handling time", [] { ErlangC(12, 10, 0, 20); }, "the handling time must be positive"},
        {"negative answer time", [] { ErlangC(12, 10, 60, -1); }, "the answer time must not be"},
        {"SL target of 1",
         [] {
             // A default StaffingTargets with only the service level set, at the out-of-range
             // value 1.
             StaffingTargets t;
             t.serviceLevel = 1;
             ErlangCAgents(10, 60, 20, t);
         },
         "the service-level target must be between 0 and 1"},
        {"occupancy of 0",
         [] {
             // Only the occupancy limit is set, at 0, which the message requires to be above 0.
             StaffingTargets t;
             t.maxOccupancy = 0;
             ErlangCAgents(10, 60, 20, t);
         },
         "the maximum occupancy must be above 0"},
        {"shrinkage of 1", [] { StaffToSchedule(10, 1); }, "the shrinkage must be"},
        {"fractional sources", [] { Engset(10.5, 3, 2); },
         "the source count must be a whole number"},
        {"more channels than sources", [] { Engset(10, 11, 2); },
         "at most as many channels as sources"},
        {"traffic of every source", [] { Engset(10, 3, 10); },
         "the traffic must be below the source count"},
        {"negative calls", [] { TrafficFromCalls(-1, 60, 3600); },
         "the call count must not be negative"},
        {"zero period", [] { TrafficFromCalls(10, 60, 0); }, "the period must be positive"},
    };
    for (const auto& r : refusals) {
        // Every case here must throw DomainError, one of the planner's typed errors, for an input
        // outside the accepted range.
        ExpectRefusal<DomainError>(r);
    }
}

// These inputs are each in range, but no channel count or traffic meets the target, so each call
// must throw UnreachableTarget instead.
TEST(PlannerErrors, TargetsNoCountCanMeet) {
    const Refusal refusals[] = {
        {"time congestion of a full group",
         [] { EngsetChannelsFor(10, 9, 1e-3, Congestion::Time); },
         "even as many channels as sources"},
        {"call congestion never blocks", [] { EngsetTraffic(10, 10, 0.01); },
         "no call is ever blocked"},
        {"channels past the range", [] { ErlangBChannels(9.99e7, 1e-300); }, "more than 100000000"},
        {"traffic past the range", [] { ErlangBTraffic(9e7, 0.5); }, "exceeds 100000000"},
    };
    for (const auto& r : refusals) {
        ExpectRefusal<UnreachableTarget>(r);
    }
}

} // namespace
