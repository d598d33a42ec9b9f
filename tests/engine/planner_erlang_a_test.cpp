// Erlang A against the 50-digit references of reference/planner_reference.tsv,
// its limits (Erlang C, the Poisson tail at theta = mu, overload), the
// published case and its typed errors.
#include "reference_rows.h"
#include "tavik/planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace tavik::planner;
using namespace tavik::reference;
using tavik::planner::Real;

// Reference rows mark an absent target with NaN. This turns such a cell into an empty optional, so
// AbandonTargets leaves that criterion out, and turns every other value, 0 included, into a set
// target.
std::optional<double> Target(double v) {
    return tavik::planner::isnan(v) ? std::nullopt : std::optional<double>(v);
}

// Each "erlang_a" row holds agents, traffic, handling time, patience and answer time, in ErlangA's
// argument order. Out is indexed by column across the whole row, so with five inputs the first
// figure sits at out[5].
TEST(ErlangA, Figures) {
    for (const auto& r : Rows("erlang_a", 5)) {
        const AbandonFigures f = ErlangA(r.in[0], r.in[1], r.in[2], r.in[3], r.in[4]);
        EXPECT_TRUE(Close(f.waitProbability, r.out[5], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(f.abandonProbability, r.out[6], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(f.serviceLevel, r.out[7], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(f.serviceLevelAnswered, r.out[8], 1e-13L)) << r.text;
        // The answer speed is allowed 1e-12, one order looser than the other reference figures.
        EXPECT_TRUE(Close(f.averageSpeedOfAnswer, r.out[9], 1e-12L)) << r.text;
        EXPECT_TRUE(Close(f.meanWait, r.out[10], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(f.queueLength, r.out[11], 1e-13L)) << r.text;
        // Occupancy has no reference column. It is checked against carried traffic per agent:
        // traffic times the answered share over agents. For example, 10 E with 2.5 % abandonment
        // on 13 agents gives 9.75 / 13 = 0.75.
        EXPECT_TRUE(Close(f.occupancy, r.in[1] * (1 - r.out[6]) / r.in[0], 1e-15L)) << r.text;
    }
}

// Agents rows hold traffic, handling time, patience and answer time, then the four targets with
// NaN for none, so the answer lands at out[8].
TEST(ErlangA, StaffingIsTheTrueSmallest) {
    for (const auto& r : Rows("erlang_a_agents", 8)) {
        AbandonTargets targets;
        targets.serviceLevel = Target(r.in[4]);
        targets.averageSpeedOfAnswer = Target(r.in[5]);
        targets.maxAbandon = Target(r.in[6]);
        targets.maxOccupancy = Target(r.in[7]);
        // The same 0.2 goes to StaffToSchedule below, so the scheduled figure must be exactly that
        // function's value for the agent count found.
        const AbandonStaffing s = ErlangAAgents(r.in[0], r.in[1], r.in[2], r.in[3], targets, 0.2);
        EXPECT_EQ(s.agents, static_cast<int64_t>(r.out[8])) << r.text;
        EXPECT_EQ(s.scheduled, StaffToSchedule(static_cast<double>(s.agents), 0.2)) << r.text;
        // The count meets every target and one fewer misses one.
        auto meets = [&](int64_t n) {
            // ErlangA takes the agent count first and then the row's four model inputs, so the
            // check runs the same model the search used.
            const AbandonFigures f =
                ErlangA(static_cast<double>(n), r.in[0], r.in[1], r.in[2], r.in[3]);
            // An unset target is met by default. A set one compares in its own direction: service
            // level must be at least its target, the other three at most theirs.
            return (!targets.serviceLevel || f.serviceLevel >= *targets.serviceLevel) &&
                   (!targets.averageSpeedOfAnswer ||
                    f.averageSpeedOfAnswer <= *targets.averageSpeedOfAnswer) &&
                   (!targets.maxAbandon || f.abandonProbability <= *targets.maxAbandon) &&
                   (!targets.maxOccupancy || f.occupancy <= *targets.maxOccupancy);
        };
        EXPECT_TRUE(meets(s.agents)) << r.text;
        // One agent is the floor. Above it, the count just below must fail at least one target,
        // which proves the search stopped at the first count that works.
        EXPECT_TRUE(s.agents == 1 || !meets(s.agents - 1)) << r.text;
    }
    // With impatient callers a 30 % abandonment allowance needs fewer
    // agents than erlangs.
    AbandonTargets loose;
    loose.maxAbandon = 0.3;
    EXPECT_LT(ErlangAAgents(50, 180, 30, 20, loose).agents, 50);
}

TEST(ErlangA, PatienceFromData) {
    // Patience rows hold the abandoned share and the mean wait, with the patience at out[2].
    for (const auto& r : Rows("erlang_a_patience", 2)) {
        EXPECT_TRUE(Close(PatienceFromData(r.in[0], r.in[1]), r.out[2])) << r.text;
    }
    // The patience that made the figures comes back from them.
    for (double p : {1.8, 300.0, 18000.0}) {
        // Round trip on 13 agents, 10 E and 180 s handling: the three patiences span from 1/100 of
        // the handling time to 100 times it.
        const AbandonFigures f = ErlangA(13, 10, 180, p, 20);
        EXPECT_TRUE(Close(PatienceFromData(static_cast<double>(f.abandonProbability),
                                           static_cast<double>(f.meanWait)),
                          p, 1e-15L))
            << p;
    }
}

// 100 calls in 30 minutes, 3-minute calls, 5-minute patience, 13 agents.
TEST(ErlangA, PublishedCase) {
    // 100 calls over 1800 s times 180 s handling gives 10 erlangs.
    const AbandonFigures f = ErlangA(13, 100.0 / 1800 * 180, 180, 300, 20);
    EXPECT_NEAR(static_cast<double>(f.waitProbability), 0.226, 5e-4);
    EXPECT_NEAR(static_cast<double>(f.serviceLevel), 0.858, 5e-4);
    EXPECT_NEAR(static_cast<double>(f.abandonProbability), 0.025, 5e-4);
    EXPECT_NEAR(static_cast<double>(f.meanWait), 7.49, 5e-3);
    StaffingTargets c;
    c.serviceLevel = 0.8;
    // Erlang C needs 14 agents for 80 % in 20 s. The Erlang A count below, with the same traffic
    // and 300 s patience, is one fewer.
    EXPECT_EQ(ErlangCAgents(10, 180, 20, c).agents, 14);
    AbandonTargets a;
    a.serviceLevel = 0.8;
    EXPECT_EQ(ErlangAAgents(10, 180, 300, 20, a).agents, 13);
}

TEST(ErlangA, Limits) {
    // Patience of 10^10 handling times: Erlang C within its 1e-10 share.
    for (const auto& [n, a] : {std::pair{14.0, 10.0}, std::pair{10100.0, 1e4}}) {
        // 1.8e12 s of patience against 180 s handling is the 10^10 ratio, tried on one small and
        // one large system.
        const AbandonFigures f = ErlangA(n, a, 180, 1.8e12, 20);
        const QueueFigures c = ErlangC(n, a, 180, 20);
        EXPECT_TRUE(Close(f.waitProbability, c.waitProbability, 1e-7L)) << n;
        EXPECT_TRUE(Close(f.serviceLevel, c.serviceLevel, 1e-7L)) << n;
        EXPECT_TRUE(Close(f.averageSpeedOfAnswer, c.averageSpeedOfAnswer, 1e-7L)) << n;
    }
    // theta = mu: the chain is the infinite-server one, P(wait) = P(Poisson(A) >= N).
    EXPECT_TRUE(Close(ErlangA(10, 10, 100, 100, 20).waitProbability, 0.5420702855281477917L));
    // Same traffic and patience equal to handling time, but 13 agents and an answer time of 0; the
    // waiting probability does not take the answer time.
    EXPECT_TRUE(Close(ErlangA(13, 10, 100, 100, 0).waitProbability, 0.2084435236051256611L));
    // Overload with patient callers: all but N erlangs abandon.
    for (const auto& [n, a] : {std::pair{10.0, 20.0}, std::pair{1e6, 4e6}}) {
        // With 1e9 s patience against 100 s handling, 10 agents under 20 E lose half the traffic:
        // 1 - 10/20.
        EXPECT_TRUE(Close(ErlangA(n, a, 100, 1e9, 0).abandonProbability, 1 - n / a, 1e-6L));
    }
    // Every waiting caller leaves at rate theta: P(abandon) = theta W.
    const AbandonFigures f = ErlangA(5, 8, 60, 600, 30);
    // EXPECT_EQ, not closeness: the mean wait must equal patience times the abandonment
    // probability bit for bit.
    EXPECT_EQ(f.meanWait, 600 * f.abandonProbability);
}

// One call that must be refused, with the input, rule and offending value its DomainError has to
// report.
struct Refusal {
    std::string name;
    std::function<void()> call;
    Input input;
    Rule rule;
    double value;
};

TEST(ErlangA, DomainErrorsCarryTheirFacts) {
    AbandonTargets none, bad;
    // 1 is the top of the open unit range, so it is refused as a maximum abandonment.
    bad.maxAbandon = 1;
    const std::vector<Refusal> cases = {
        {"no agent", [] { ErlangA(0, 5, 180, 300, 20); }, Input::Agents, Rule::Positive, 0},
        {"half agent", [] { ErlangA(2.5, 5, 180, 300, 20); }, Input::Agents, Rule::Whole, 2.5},
        {"too many", [] { ErlangA(2e8, 5, 180, 300, 20); }, Input::Agents, Rule::AtMost, 2e8},
        {"no patience", [] { ErlangA(5, 5, 180, 0, 20); }, Input::Patience, Rule::Positive, 0},
        {"infinite patience", [] { ErlangA(5, 5, 180, INFINITY, 20); }, Input::Patience,
         Rule::Finite, INFINITY},
        {"patience beyond the range", [] { ErlangA(5, 5, 1, 1e11, 20); }, Input::Patience,
         Rule::PatienceRatio, 1e11},
        {"patience below the range", [] { ErlangA(5, 5, 1e5, 1, 20); }, Input::Patience,
         Rule::PatienceRatio, 1},
        {"negative answer time", [] { ErlangA(5, 5, 180, 300, -1); }, Input::AnswerTime,
         Rule::NotNegative, -1},
        {"no target", [&] { ErlangAAgents(5, 180, 300, 20, none); }, Input::ServiceLevel,
         Rule::TargetRequired, NAN},
        {"abandon target 1", [&] { ErlangAAgents(5, 180, 300, 20, bad); }, Input::MaxAbandon,
         Rule::OpenUnit, 1},
        {"no share", [] { PatienceFromData(0, 5); }, Input::AbandonedShare, Rule::OpenUnit, 0},
        {"no wait", [] { PatienceFromData(0.5, -1); }, Input::MeanWait, Rule::Positive, -1},
    };
    // A call that returns adds a failure and the loop goes on. An error of another type is not
    // caught here and fails the whole test.
    for (const auto& c : cases) {
        try {
            c.call();
            ADD_FAILURE() << c.name << ": no error";
        } catch (const DomainError& e) {
            EXPECT_EQ(e.input(), c.input) << c.name;
            EXPECT_EQ(e.rule(), c.rule) << c.name;
            // A NaN expected value skips the value check, since NaN never compares equal.
            if (!tavik::planner::isnan(c.value)) {
                EXPECT_EQ(e.value(), c.value) << c.name;
            }
        }
    }
    // Both inputs refuse 0 yet take 1e-9, so the rule is strict positivity with no floor above it.
    for (Input input : {Input::Patience, Input::MeanWait}) {
        EXPECT_THROW(CheckInput(input, 0), DomainError);
        EXPECT_NO_THROW(CheckInput(input, 1e-9));
    }
    // Both open-unit inputs refuse the upper end, 1, and take 0.5.
    for (Input input : {Input::MaxAbandon, Input::AbandonedShare}) {
        EXPECT_THROW(CheckInput(input, 1), DomainError);
        EXPECT_NO_THROW(CheckInput(input, 0.5));
    }
    EXPECT_EQ(InputName(Input::Patience), "the patience");
}

TEST(ErlangA, UnreachableTargetNamesIt) {
    AbandonTargets targets;
    targets.maxOccupancy = 0.5;
    try {
        // Occupancy of at most one half on 9e7 erlangs cannot be met within the search range. The
        // error must report kMaxSize as the limit it hit and the occupancy target as the one left
        // unmet.
        ErlangAAgents(9e7, 180, 300, 20, targets);
        ADD_FAILURE() << "no error";
    } catch (const UnreachableTarget& e) {
        EXPECT_EQ(e.shortfall(), Shortfall::AgentsForTarget);
        EXPECT_EQ(e.limit(), kMaxSize);
        EXPECT_EQ(e.target(), Input::MaxOccupancy);
    }
}

} // namespace
