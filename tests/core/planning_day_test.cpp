// A staffed day's totals from figures given by hand, and a day read and
// staffed whole: its faults as facts, the service level without an answer
// time, and a staffing stopped half-way.
#include "tavik/planning/day_plan.h"
#include "tavik/planning/day_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <utility>

namespace {

using namespace tavik::planning;

struct Given {
    const char* queue;
    const char* name;
    double calls, agents, scheduled, level, asa;
};

DayTotals Add(bool byQueue, std::initializer_list<Given> rows) {
    DayTotals totals(byQueue);
    for (const Given& g : rows) {
        Interval row;
        row.queue = g.queue;
        row.name = g.name;
        row.calls = g.calls;
        StaffedInterval s;
        s.period = 1800;
        s.figures.count = g.agents;
        s.figures.scheduled = g.scheduled;
        s.figures.serviceLevel = g.level;
        s.figures.asa = g.asa;
        totals.Add(row, s);
    }
    return totals;
}

void ExpectTotal(const QueueTotal& t, double calls, double fte, double peak, const char* at,
                 double level, double asa) {
    EXPECT_DOUBLE_EQ(t.calls, calls);
    EXPECT_DOUBLE_EQ(t.fte, fte);
    EXPECT_EQ(t.peak, peak);
    EXPECT_EQ(t.peakInterval, at);
    // NaN: no row with calls has the figure.
    for (const auto& [got, want] : {std::pair{t.ServiceLevel(), level}, {t.Asa(), asa}}) {
        if (std::isnan(want)) {
            EXPECT_TRUE(std::isnan(got));
        } else {
            EXPECT_NEAR(got, want, 1e-12);
        }
    }
}

// Two queues whose intervals come out of order: the file's peak is that of
// an interval over both queues, the means are weighted by the calls, and an
// interval without calls weighs nothing.
TEST(PlanningDayTotals, PerQueueAndForTheFile) {
    const DayTotals t = Add(true, {{"A", "09:00", 100, 14, 20, 0.9, 8},
                                   {"B", "09:30", 150, 16, 23, 0.7, 20},
                                   {"A", "09:30", 0, 0, 0, 1, 0},
                                   {"B", "09:00", 50, 10, 15, 0.8, 12}});
    ASSERT_EQ(t.queues.size(), 2u);
    EXPECT_EQ(t.queues[0].first, "A");
    EXPECT_EQ(t.queues[1].first, "B");
    ExpectTotal(t.queues[0].second, 100, 10, 14, "09:00", 0.9, 8);
    ExpectTotal(t.queues[1].second, 200, 19, 16, "09:30", 0.725, 18);
    ExpectTotal(t.file, 300, 29, 24, "09:00", 235.0 / 300, 4400.0 / 300);
}

// Without a queue column each row is its own interval; without a service
// level (no answer time) the mean has none.
TEST(PlanningDayTotals, WithoutQueues) {
    const DayTotals t =
        Add(false, {{"", "09:00", 10, 3, 5, NAN, 4}, {"", "09:30", 30, 7, 10, NAN, 6}});
    EXPECT_TRUE(t.queues.empty());
    ExpectTotal(t.file, 40, 7.5, 7, "09:30", NAN, 5.5);
    EXPECT_TRUE(Add(false, {}).file.peakInterval.empty());
}

// A peak reached twice stays with the interval that reached it first, per
// queue and over the file; a day that needs nobody peaks at its first interval.
TEST(PlanningDayTotals, TiedPeaksKeepTheFirstInterval) {
    const DayTotals plain = Add(false, {{"", "09:00", 0, 0, 0, 1, 0},
                                        {"", "09:30", 10, 5, 7, 0.9, 3},
                                        {"", "10:00", 10, 7, 10, 0.9, 3},
                                        {"", "10:30", 10, 7, 10, 0.9, 3},
                                        {"", "11:00", 10, 5, 7, 0.9, 3}});
    EXPECT_EQ(plain.file.peak, 7);
    EXPECT_EQ(plain.file.peakInterval, "10:00");
    const DayTotals idle = Add(false, {{"", "00:00", 0, 0, 0, 1, 0}, {"", "00:30", 0, 0, 0, 1, 0}});
    EXPECT_EQ(idle.file.peak, 0);
    EXPECT_EQ(idle.file.peakInterval, "00:00");
    // 09:00 totals 4 + 6, 09:30 6 + 4: the same ten agents, first at 09:00.
    const DayTotals both = Add(true, {{"A", "09:00", 10, 4, 6, 0.9, 3},
                                      {"A", "09:30", 10, 6, 9, 0.9, 3},
                                      {"B", "09:00", 10, 6, 9, 0.9, 3},
                                      {"B", "09:30", 10, 4, 6, 0.9, 3}});
    EXPECT_EQ(both.file.peak, 10);
    EXPECT_EQ(both.file.peakInterval, "09:00");
    EXPECT_EQ(both.queues[0].second.peakInterval, "09:30");
    EXPECT_EQ(both.queues[1].second.peakInterval, "09:00");
}

Question Base() {
    Question q;
    q.model = Model::ErlangC;
    q.traffic.period = 1800;
    q.serviceLevel = 0.8;
    q.answerTime = 20;
    q.shrinkage = 0.3;
    return q;
}

TEST(PlanningDayPlan, FaultsAreFacts) {
    std::istringstream in("interval,calls,aht,open\n09:00,x,180,1\n09:30,10,180,2\n"
                          "10:00,1,180,1\n");
    const auto plan = PlanDay(in, "day.csv", DayQuestionOf(Base()));
    ASSERT_TRUE(plan);
    EXPECT_EQ(plan->badRows, 2u);
    EXPECT_TRUE(plan->rows.empty());
    EXPECT_TRUE(plan->staffed.empty());
    ASSERT_EQ(plan->faults.size(), 2u);
    const IntervalFault& a = plan->faults[0];
    EXPECT_EQ(a.kind, IntervalFault::Kind::NotANumber);
    EXPECT_EQ(a.line, 2);
    EXPECT_EQ(a.column, "calls");
    EXPECT_EQ(a.cell, "x");
    const IntervalFault& b = plan->faults[1];
    EXPECT_EQ(b.kind, IntervalFault::Kind::OutOfRange);
    EXPECT_EQ(b.range, IntervalFault::Range::Open);
    EXPECT_EQ(Describe(b, "day.csv"), "day.csv:3: column open: '2' is not 0 (closed) or 1 (open)");
}

TEST(PlanningDayPlan, StaffedWholeOrStopped) {
    const std::string text = "queue,interval,calls,aht\nA,09:00,100,180\nB,09:00,50,240\n";
    std::istringstream in(text);
    const auto plan = PlanDay(in, "day.csv", DayQuestionOf(Base()));
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->staffed.size(), 2u);
    EXPECT_EQ(plan->staffed[0].figures.count, 14);
    EXPECT_EQ(plan->staffed[0].figures.scheduled, 20);
    EXPECT_EQ(plan->totals.file.peak, 24);
    EXPECT_DOUBLE_EQ(plan->totals.file.fte, 17.5);
    // Without an answer time of its own, an ASA target: no service level.
    Question asa = Base();
    asa.serviceLevel.reset();
    asa.asa = 10;
    asa.answerTime.reset();
    std::istringstream again(text);
    const auto noLevel = PlanDay(again, "day.csv", DayQuestionOf(asa));
    ASSERT_TRUE(noLevel);
    EXPECT_TRUE(std::isnan(static_cast<double>(noLevel->staffed[0].figures.serviceLevel)));
    EXPECT_TRUE(std::isnan(noLevel->totals.file.ServiceLevel()));
    std::istringstream stopped(text);
    EXPECT_FALSE(PlanDay(stopped, "day.csv", DayQuestionOf(Base()),
                         [](std::size_t, std::size_t) { return false; }));
}

TEST(PlanningDayPlan, CheckNamesTheRefusedInputs) {
    Question q = Base();
    q.shrinkage = 1;
    q.asa = -1;
    const auto refused = CheckDay(q, {});
    ASSERT_EQ(refused.size(), 2u);
    EXPECT_EQ(refused[0].input(), Input::Asa);
    EXPECT_EQ(refused[1].input(), Input::Shrinkage);
    Question none = Base();
    none.serviceLevel.reset();
    ASSERT_EQ(CheckDay(none, {}).size(), 1u);
    EXPECT_EQ(CheckDay(none, {}).front().rule(), tavik::planner::Rule::TargetRequired);
    IntervalColumns withTargets;
    withTargets.asa = true;
    EXPECT_TRUE(CheckDay(none, withTargets).empty());
}

} // namespace
