// The planning layer against rows of the 50-digit fixture: every model and
// direction through Solve, as the window and erlangb ask it, and Erlang A
// staffing beside Erlang C.
#include "planning_support.h"
#include "reference_rows.h"

namespace {

using namespace tavik::planning;
using namespace tavik::reference;
using namespace planning_support;
namespace pl = tavik::planner;

TEST(PlanningReference, ErlangB) {
    // Output columns are numbered on from the inputs, so a row with two inputs has its first
    // result at out[2].
    for (const auto& r : Rows("erlang_b", 2)) {
        Question q = WithTraffic(Ask(Model::ErlangB, Goal::Figures), r.in[1]);
        q.channels = r.in[0];
        const Answer a = Solve(q);
        EXPECT_TRUE(Close(a.at.blocking, r.out[2])) << r.text;
        // The traffic given is echoed back exactly, not recomputed.
        EXPECT_EQ(a.traffic, r.in[1]) << r.text;
    }
    for (const auto& r : Rows("erlang_b_channels", 2)) {
        Question q = WithTraffic(Ask(Model::ErlangB, Goal::Count), r.in[0]);
        q.loss = r.in[1];
        const Answer a = Solve(q);
        // The whole count is the answer and also the count of its figures. fractional is the
        // non-integer count that meets the loss, and the blocking at the whole count must not
        // exceed the target.
        EXPECT_EQ(a.value, static_cast<double>(r.out[2])) << r.text;
        EXPECT_EQ(a.at.count, a.value) << r.text;
        EXPECT_TRUE(Close(a.fractional, r.out[3], 1e-14L)) << r.text;
        EXPECT_LE(a.at.blocking, r.in[1]) << r.text;
    }
    for (const auto& r : Rows("erlang_b_traffic", 2)) {
        // Goal::Traffic inverts the model: from channels and loss to the traffic they can carry.
        Question q = Ask(Model::ErlangB, Goal::Traffic);
        q.channels = r.in[0];
        q.loss = r.in[1];
        EXPECT_TRUE(Close(Solve(q).value, r.out[2], 1e-14L)) << r.text;
    }
}

TEST(PlanningReference, ExtendedErlangB) {
    // Each retry row gives channels, traffic and a retry value, and is checked for blocking,
    // offered traffic and lost traffic.
    for (const auto& r : Rows("retry", 3)) {
        Question q = WithTraffic(Ask(Model::Retry, Goal::Figures), r.in[1]);
        q.channels = r.in[0];
        q.retry = r.in[2];
        const Answer a = Solve(q);
        EXPECT_TRUE(Close(a.at.blocking, r.out[3])) << r.text;
        EXPECT_TRUE(Close(a.at.offered, r.out[4])) << r.text;
        EXPECT_TRUE(Close(a.at.lost, r.out[5])) << r.text;
    }
    for (const auto& r : Rows("retry_channels", 3)) {
        Question q = WithTraffic(Ask(Model::Retry, Goal::Count), r.in[0]);
        q.loss = r.in[1];
        q.retry = r.in[2];
        const Answer a = Solve(q);
        EXPECT_EQ(a.value, static_cast<double>(r.out[3])) << r.text;
        EXPECT_TRUE(Close(a.fractional, r.out[4], 1e-14L)) << r.text;
    }
    for (const auto& r : Rows("retry_traffic", 3)) {
        Question q = Ask(Model::Retry, Goal::Traffic);
        q.channels = r.in[0];
        q.loss = r.in[1];
        q.retry = r.in[2];
        EXPECT_TRUE(Close(Solve(q).value, r.out[3], 1e-14L)) << r.text;
    }
}

TEST(PlanningReference, ErlangC) {
    for (const auto& r : Rows("erlang_c", 4)) {
        Question q = WithTraffic(Ask(Model::ErlangC, Goal::Figures), r.in[1]);
        q.channels = r.in[0];
        q.handlingTime = r.in[2];
        q.answerTime = r.in[3];
        const Answer a = Solve(q);
        EXPECT_TRUE(Close(a.at.blocking, r.out[4])) << r.text;
        EXPECT_TRUE(Close(a.at.serviceLevel, r.out[5])) << r.text;
        EXPECT_TRUE(Close(a.at.asa, r.out[6])) << r.text;
        // Under Goal::Figures, Erlang C answers with its service level.
        EXPECT_TRUE(Close(a.value, r.out[5])) << r.text;
    }
    for (const auto& [kind, sl] :
         {std::pair{"erlang_c_agents_sl", true}, std::pair{"erlang_c_agents_asa", false}}) {
        for (const auto& r : Rows(kind, 4)) {
            Question q = WithTraffic(Ask(Model::ErlangC, Goal::Count), r.in[0]);
            q.handlingTime = r.in[1];
            q.answerTime = r.in[2];
            (sl ? q.serviceLevel : q.asa) = r.in[3];
            EXPECT_EQ(Solve(q).value, static_cast<double>(r.out[4])) << r.text;
        }
    }
}

TEST(PlanningReference, Engset) {
    for (const auto& r : Rows("engset", 3)) {
        Question q = WithTraffic(Ask(Model::Engset, Goal::Figures), r.in[2]);
        q.sources = r.in[0];
        q.channels = r.in[1];
        const Answer a = Solve(q);
        EXPECT_TRUE(Close(a.at.timeCongestion, r.out[3])) << r.text;
        EXPECT_TRUE(Close(a.at.blocking, r.out[4])) << r.text;
    }
    for (const auto& r : Rows("engset_channels_call", 3)) {
        Question q = WithTraffic(Ask(Model::Engset, Goal::Count), r.in[1]);
        q.sources = r.in[0];
        q.loss = r.in[2];
        const Answer a = Solve(q);
        EXPECT_EQ(a.value, static_cast<double>(r.out[3])) << r.text;
        // Engset sizing gives a whole count and no fractional one.
        EXPECT_TRUE(tavik::planner::isnan(a.fractional)) << r.text;
    }
    for (const auto& r : Rows("engset_traffic_call", 3)) {
        Question q = Ask(Model::Engset, Goal::Traffic);
        q.sources = r.in[0];
        q.channels = r.in[1];
        q.loss = r.in[2];
        EXPECT_TRUE(Close(Solve(q).value, r.out[3], 1e-14L)) << r.text;
    }
}

TEST(PlanningReference, ErlangA) {
    for (const auto& r : Rows("erlang_a", 5)) {
        Question q = WithTraffic(Ask(Model::ErlangA, Goal::Figures), r.in[1]);
        q.channels = r.in[0];
        q.handlingTime = r.in[2];
        q.patience = r.in[3];
        q.answerTime = r.in[4];
        const Answer a = Solve(q);
        // 1e-13 wherever the true value is at least 1e-300.
        const auto close = [](tavik::planning::Real actual, tavik::planning::Real expected) {
            return expected < 1e-300L ? ::testing::AssertionSuccess()
                                      : Close(actual, expected, 1e-13L);
        };
        EXPECT_TRUE(close(a.at.blocking, r.out[5])) << r.text;
        EXPECT_TRUE(close(a.at.abandon, r.out[6])) << r.text;
        EXPECT_TRUE(close(a.at.serviceLevel, r.out[7])) << r.text;
        EXPECT_TRUE(close(a.value, r.out[7])) << r.text;
    }
    // A NaN in the row marks a target that is not set, so it becomes nullopt rather than a target
    // of NaN.
    const auto target = [](double v) {
        return tavik::planner::isnan(v) ? std::nullopt : std::optional(v);
    };
    for (const auto& r : Rows("erlang_a_agents", 8)) {
        Question q = WithTraffic(Ask(Model::ErlangA, Goal::Count), r.in[0]);
        q.handlingTime = r.in[1];
        q.patience = r.in[2];
        q.answerTime = r.in[3];
        q.serviceLevel = target(r.in[4]);
        q.asa = target(r.in[5]);
        q.maxAbandon = target(r.in[6]);
        q.maxOccupancy = target(r.in[7]);
        EXPECT_EQ(Solve(q).value, static_cast<double>(r.out[8])) << r.text;
    }
}

// The published case: Erlang A staffs 13 agents where Erlang C needs 14, and
// the rows of a queue whose callers hang up start at one agent.
TEST(PlanningQueues, ErlangAStaffsBesideErlangC) {
    // 100 calls in 1800 s at 180 s each are 10 erlangs.
    Question q = Ask(Model::ErlangA, Goal::Count);
    q.traffic.form = TrafficForm::Calls;
    q.traffic.calls = 100;
    q.traffic.period = 1800;
    q.handlingTime = 180;
    q.patience = 300;
    q.serviceLevel = 0.8;
    // With 20 rows either side, the rows still start at one agent, because callers who hang up
    // keep the queue stable at any count.
    q.around = 20;
    const Answer a = Solve(q);
    EXPECT_EQ(a.value, 13);
    EXPECT_EQ(a.erlangC, 14);
    EXPECT_EQ(a.rows.front().count, 1);
    // The inputs are listed in a fixed order, with Shrinkage last.
    EXPECT_EQ(InputsOf(Model::ErlangA, Goal::Count, TrafficForm::Erlangs),
              (std::vector<Input>{Input::Traffic, Input::HandlingTime, Input::Patience,
                                  Input::AnswerTime, Input::ServiceLevel, Input::Asa,
                                  Input::MaxOccupancy, Input::MaxAbandon, Input::Shrinkage}));
}

} // namespace
