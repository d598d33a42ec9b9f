// The day as it unfolds in the day stager: the law carried from row to row
// of a queue, a closed row's restart, the steady start, the queues kept
// apart, and the totals' calls weighting and count of intervals below target.
#include "tavik/planning/day_plan.h"
#include "tavik/planning/day_totals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <string_view>

namespace {

using namespace tavik::planning;

DayQuestion Level(double level = 0.8, double answer = 20) {
    DayQuestion q;
    q.serviceLevel = level;
    q.answerTime = answer;
    return q;
}

DayPlan Plan(const std::string& text, const DayQuestion& q) {
    auto plan = PlanDay(std::string_view(text), "day.csv", q);
    EXPECT_TRUE(plan);
    EXPECT_EQ(plan->failed, 0u);
    return *plan;
}

void ExpectSame(const DynamicInterval& a, const DynamicInterval& b) {
    EXPECT_EQ(a.serviceLevel, b.serviceLevel);
    EXPECT_EQ(a.waitProbability, b.waitProbability);
    EXPECT_EQ(a.asa, b.asa);
    EXPECT_EQ(a.occupancy, b.occupancy);
    EXPECT_EQ(a.queueAtEnd, b.queueAtEnd);
}

// A steady start at constant traffic stays in the stationary law: the true
// figures are Erlang C's (and Erlang A's) at the same agents, row after row.
TEST(PlanningDayDynamic, SteadyStartAtConstantTrafficIsStationary) {
    for (const char* patience : {"", ",300"}) {
        std::string text =
            std::string("interval,calls,hold") + (*patience ? ",patience" : "") + "\n";
        for (const char* name : {"09:00", "09:30", "10:00"}) {
            text += name;
            text += ",100,180";
            text += patience;
            text += "\n";
        }
        DayQuestion q = Level();
        q.start = DayStart::Steady;
        const DayPlan plan = Plan(text, q);
        for (const StaffedInterval& s : plan.staffed) {
            SCOPED_TRACE(patience);
            EXPECT_NEAR(s.dynamic.serviceLevel, static_cast<double>(s.figures.serviceLevel), 1e-9);
            EXPECT_NEAR(s.dynamic.waitProbability, static_cast<double>(s.figures.blocking), 1e-9);
            EXPECT_NEAR(s.dynamic.occupancy, s.figures.occupancy, 1e-9);
            if (*patience) {
                EXPECT_NEAR(s.dynamic.abandon, static_cast<double>(s.figures.abandon), 1e-9);
            } else {
                EXPECT_NEAR(s.dynamic.asa, static_cast<double>(s.figures.asa), 1e-7);
                EXPECT_TRUE(std::isnan(s.dynamic.abandon));
            }
        }
    }
}

// An empty start meets the first interval with nobody waiting: it is served
// better than the stationary figures say. A closed row ends the day; the
// next open row starts empty again, as the first did.
TEST(PlanningDayDynamic, AClosedRowRestartsTheDay) {
    const DayPlan plan = Plan("interval,calls,hold,open\n"
                              "08:00,100,180,1\n08:30,300,180,1\n09:00,300,180,0\n"
                              "09:30,100,180,1\n10:00,300,180,1\n",
                              Level());
    ASSERT_EQ(plan.staffed.size(), 5u);
    const auto& s = plan.staffed;
    EXPECT_GT(s[0].dynamic.serviceLevel, static_cast<double>(s[0].figures.serviceLevel));
    EXPECT_TRUE(std::isnan(s[2].dynamic.serviceLevel));
    EXPECT_TRUE(std::isnan(s[2].dynamic.queueAtEnd));
    ExpectSame(s[3].dynamic, s[0].dynamic);
    ExpectSame(s[4].dynamic, s[1].dynamic);
    // The steep rise leaves a queue the second interval's callers meet.
    EXPECT_GT(s[0].dynamic.queueAtEnd, 0);
    EXPECT_LT(s[1].dynamic.serviceLevel, s[3].dynamic.serviceLevel);
}

// Each queue's rows are a day of their own, however the file mixes them.
TEST(PlanningDayDynamic, QueuesUnfoldApart) {
    const DayPlan alone =
        Plan("queue,interval,calls,hold\nA,08:00,100,180\nA,08:30,300,180\n", Level());
    const DayPlan mixed = Plan("queue,interval,calls,hold\nA,08:00,100,180\nB,08:00,500,240\n"
                               "B,08:30,20,240\nA,08:30,300,180\n",
                               Level());
    ExpectSame(mixed.staffed[0].dynamic, alone.staffed[0].dynamic);
    ExpectSame(mixed.staffed[3].dynamic, alone.staffed[1].dynamic);
}

// Without an answer time there is no true service level, nor its column.
TEST(PlanningDayDynamic, NoAnswerTimeNoServiceLevel) {
    DayQuestion q;
    q.asa = 20;
    const DayPlan plan = Plan("interval,calls,hold\n08:00,100,180\n", q);
    EXPECT_TRUE(std::isnan(plan.staffed[0].dynamic.serviceLevel));
    EXPECT_FALSE(std::isnan(plan.staffed[0].dynamic.asa));
    for (const DayColumn& c : DayColumns(plan.shape)) {
        EXPECT_NE(c.figure, DayFigure::DynamicServiceLevel);
    }
}

StaffedInterval Row(double level, double asa) {
    StaffedInterval s;
    s.period = 1800;
    s.figures.count = s.figures.scheduled = 10;
    s.dynamic.serviceLevel = level;
    s.dynamic.asa = asa;
    return s;
}

Interval Named(const std::string& queue, double calls, bool open = true) {
    Interval row;
    // Whole strings, not assigned from a pointer: GCC 12 at -O3 sees a false
    // overlap in that assignment.
    row.name = std::string("09:00");
    row.queue = queue;
    row.calls = calls;
    row.open = open;
    return row;
}

// The true service level and ASA weighted by the calls, rows without calls
// or figures left out; an interval with calls below its target counted.
TEST(PlanningDayDynamic, TotalsWeighByCallsAndCountTheMisses) {
    DayTotals totals(true);
    totals.Add(Named("A", 100), Row(0.9, 10), 0.8);
    totals.Add(Named("A", 300), Row(0.5, 30), 0.8);
    totals.Add(Named("A", 0), Row(0.1, 99), 0.8);    // no calls: no weight, no miss
    totals.Add(Named("B", 200), Row(0.75, 20), 0.7); // meets its own target
    totals.Add(Named("B", 0, false), Row(NAN, NAN), 0.7);
    ASSERT_EQ(totals.queues.size(), 2u);
    const QueueTotal& a = totals.queues[0].second;
    EXPECT_DOUBLE_EQ(a.DynamicServiceLevel(), 0.6);
    EXPECT_DOUBLE_EQ(a.DynamicAsa(), 25);
    EXPECT_EQ(a.BelowTarget(), 1);
    EXPECT_EQ(totals.queues[1].second.BelowTarget(), 0);
    EXPECT_DOUBLE_EQ(totals.file.DynamicServiceLevel(), 0.65);
    EXPECT_NEAR(totals.file.DynamicAsa(), 23.333333333333, 1e-9);
    EXPECT_EQ(totals.file.BelowTarget(), 1);
    // Without a service-level target there is no count.
    DayTotals untargeted;
    untargeted.Add(Named("", 100), Row(0.5, 30));
    EXPECT_TRUE(std::isnan(untargeted.file.BelowTarget()));
    EXPECT_DOUBLE_EQ(untargeted.file.DynamicServiceLevel(), 0.5);
}

} // namespace
