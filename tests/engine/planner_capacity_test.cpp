// The queues' traffic direction: the largest traffic N agents take within
// their targets, against reference/capacity_reference.tsv (mpmath, checked
// there by a second method), back through the agents direction, and its
// refusals.
#include "tavik/planner/erlang_a.h"
#include "tavik/planner/erlang_c.h"
#include "tavik/planner/errors.h"

#include "reference_rows.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <stdexcept>

namespace {

using namespace tavik::planner;
using tavik::reference::Close;
using tavik::reference::Row;

const tavik::reference::Tables& Capacity() {
    static const tavik::reference::Tables table =
        tavik::reference::ReadTable(TAVIK_CAPACITY_REFERENCE);
    return table;
}

std::optional<double> Given(double v) {
    return std::isnan(v) ? std::nullopt : std::optional<double>(v);
}

StaffingTargets CTargets(const Row& r) {
    return {Given(r.in[3]), Given(r.in[4]), Given(r.in[5])};
}

AbandonTargets ATargets(const Row& r) {
    return {Given(r.in[4]), Given(r.in[5]), Given(r.in[6]), Given(r.in[7])};
}

// The traffic to 1e-15 (Erlang A 1e-14) and the figures there to 1e-13:
// the figures are good to about 1e-15, and at 10^4 agents the ASA's steep
// slope makes a traffic within 1e-15 an ASA within 5e-14.
TEST(QueueTraffic, ErlangCMatchesTheReferences) {
    const auto& rows = tavik::reference::Rows(Capacity(), "erlang_c_traffic", 6);
    ASSERT_GE(rows.size(), 10u);
    for (const Row& r : rows) {
        const QueueCapacity c = ErlangCTraffic(r.in[0], r.in[1], r.in[2], CTargets(r));
        EXPECT_TRUE(Close(c.traffic, r.out[6], 1e-15L)) << r.text;
        EXPECT_TRUE(Close(c.figures.serviceLevel, r.out[7], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(c.figures.averageSpeedOfAnswer, r.out[8], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(c.figures.occupancy, r.out[9], 1e-14L)) << r.text;
        EXPECT_LT(c.traffic, r.in[0]) << r.text;
    }
}

TEST(QueueTraffic, ErlangAMatchesTheReferences) {
    const auto& rows = tavik::reference::Rows(Capacity(), "erlang_a_traffic", 8);
    ASSERT_GE(rows.size(), 8u);
    bool aboveAgents = false;
    for (const Row& r : rows) {
        const AbandonCapacity c = ErlangATraffic(r.in[0], r.in[1], r.in[2], r.in[3], ATargets(r));
        EXPECT_TRUE(Close(c.traffic, r.out[8], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(c.figures.serviceLevel, r.out[9], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(c.figures.averageSpeedOfAnswer, r.out[10], 1e-13L)) << r.text;
        EXPECT_TRUE(Close(c.figures.occupancy, r.out[11], 1e-14L)) << r.text;
        EXPECT_TRUE(Close(c.figures.abandonProbability, r.out[12], 1e-13L)) << r.text;
        aboveAgents = aboveAgents || c.traffic > r.in[0];
    }
    EXPECT_TRUE(aboveAgents) << "a case where callers hanging up let the traffic pass N";
}

// The answer is the largest traffic: staffing it gives back N, and a hair
// more traffic needs another agent.
TEST(QueueTraffic, StaffingTheAnswerGivesBackTheAgents) {
    struct Case {
        double agents, hold, patience, answerTime;
        std::optional<double> level, asa, abandon, occupancy;
    };
    const Case cases[] = {
        {10, 180, 0, 20, 0.8, {}, {}, {}},      {13, 180, 0, 20, 0.8, 15, {}, {}},
        {100, 300, 0, 30, 0.9, {}, {}, 0.95},   {1, 100, 0, 10, {}, 5, {}, {}},
        {5000, 180, 0, 15, 0.95, 10, {}, {}},   {13, 180, 300, 20, 0.8, {}, {}, {}},
        {13, 180, 300, 20, {}, {}, 0.03, {}},   {3, 200, 20, 0, {}, {}, 0.5, {}},
        {50, 300, 120, 30, 0.9, 20, 0.02, 0.9}, {400, 180, 600, 20, 0.8, {}, 0.01, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.agents << " agents, patience " << c.patience);
        if (c.patience == 0) {
            const StaffingTargets t{c.level, c.asa, c.occupancy};
            const double a = ErlangCTraffic(c.agents, c.hold, c.answerTime, t).traffic;
            EXPECT_EQ(ErlangCAgents(a, c.hold, c.answerTime, t).agents, c.agents);
            EXPECT_EQ(ErlangCAgents(a * (1 + 1e-12), c.hold, c.answerTime, t).agents, c.agents + 1);
        } else {
            const AbandonTargets t{c.level, c.asa, c.abandon, c.occupancy};
            const double a = ErlangATraffic(c.agents, c.hold, c.patience, c.answerTime, t).traffic;
            EXPECT_EQ(ErlangAAgents(a, c.hold, c.patience, c.answerTime, t).agents, c.agents);
            EXPECT_EQ(ErlangAAgents(a * (1 + 1e-12), c.hold, c.patience, c.answerTime, t).agents,
                      c.agents + 1);
        }
    }
}

template <class E, class F> E Raised(F&& f) {
    try {
        f();
    } catch (const E& e) {
        return e;
    }
    ADD_FAILURE() << "nothing raised";
    throw std::logic_error("nothing raised");
}

TEST(QueueTraffic, RefusesWhatHasNoLargestTraffic) {
    // No target: every traffic below the agents would do.
    const DomainError none = Raised<DomainError>([] { ErlangCTraffic(10, 180, 20, {}); });
    EXPECT_EQ(none.input(), Input::ServiceLevel);
    EXPECT_EQ(none.rule(), Rule::TargetRequired);
    const DomainError noneA = Raised<DomainError>([] { ErlangATraffic(10, 180, 300, 20, {}); });
    EXPECT_EQ(noneA.rule(), Rule::TargetRequired);
    // An occupancy of 1 binds only at the unstable queue.
    const DomainError full = Raised<DomainError>([] {
        ErlangCTraffic(10, 180, 20, {{}, {}, 1.0});
    });
    EXPECT_EQ(full.input(), Input::MaxOccupancy);
    EXPECT_EQ(full.rule(), Rule::OpenUnit);
    // Callers who hang up keep the agents' occupancy below 1 at any traffic.
    const UnreachableTarget busy = Raised<UnreachableTarget>([] {
        ErlangATraffic(10, 180, 60, 20, {{}, {}, {}, 1.0});
    });
    EXPECT_EQ(busy.shortfall(), Shortfall::TrafficTooLarge);
    EXPECT_EQ(busy.target(), Input::MaxOccupancy);
    EXPECT_EQ(busy.limit(), kMaxSize);
    const UnreachableTarget tiny = Raised<UnreachableTarget>([] {
        ErlangCTraffic(1, 100, 0, {{}, 1e-307, {}});
    });
    EXPECT_EQ(tiny.shortfall(), Shortfall::TrafficTooSmall);
    EXPECT_EQ(tiny.target(), Input::Asa);
}

TEST(QueueTraffic, NamesTheInputOutsideItsDomain) {
    const struct {
        Input input;
        Rule rule;
        DomainError error;
    } cases[] = {
        {Input::Agents, Rule::Positive, Raised<DomainError>([] {
             ErlangCTraffic(0, 180, 20, {0.8, {}, {}});
         })},
        {Input::Agents, Rule::Whole, Raised<DomainError>([] {
             ErlangATraffic(7.5, 180, 300, 20, {0.8, {}, {}, {}});
         })},
        {Input::ServiceLevel, Rule::OpenUnit, Raised<DomainError>([] {
             ErlangCTraffic(10, 180, 20, {1.0, {}, {}});
         })},
        {Input::MaxAbandon, Rule::OpenUnit, Raised<DomainError>([] {
             ErlangATraffic(10, 180, 300, 20, {{}, {}, 0.0, {}});
         })},
        {Input::HandlingTime, Rule::Positive, Raised<DomainError>([] {
             ErlangCTraffic(10, -1, 20, {0.8, {}, {}});
         })},
        {Input::Patience, Rule::PatienceRatio, Raised<DomainError>([] {
             ErlangATraffic(10, 180, 1e-3, 20, {0.8, {}, {}, {}});
         })},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(c.error.input(), c.input) << c.error.what();
        EXPECT_EQ(c.error.rule(), c.rule) << c.error.what();
    }
}

// The bound on each stage's steps is the caller's: too few is a typed
// iteration limit, never a wrong answer.
TEST(QueueTraffic, GivesUpWithinTheIterationsPassedIn) {
    EXPECT_THROW(ErlangCTraffic(1000, 180, 15, {0.95, {}, {}}, 3), IterationLimit);
    EXPECT_THROW(ErlangATraffic(13, 180, 300, 20, {0.8, {}, {}, {}}, 3), IterationLimit);
}

} // namespace
