// The planning layer as both front ends ask it: the traffic forms, the
// inputs a form shows and checks, the traffic table, interval staffing, the
// chart and the facts errors carry.
#include "planning_support.h"
#include "tavik/planner.h"
#include "tavik/planning/grid.h"
#include "tavik/planning/intervals.h"
#include "tavik/planning/question.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

using namespace tavik::planning;
using namespace planning_support;
namespace pl = tavik::planner;

// 10 erlangs in each form: 15 channels at 1 %, 14.3004 exactly.
TEST(PlanningTraffic, EveryFormGivesItsErlangs) {
    // The same load in four forms: 500 users at 0.02 erlangs each is 10 E; 100 calls held 360 s
    // over a 3600 s period is 100 × 360 / 3600 = 10 E; and 360 CCS, at 36 hundred-call-seconds per
    // erlang-hour, is 10 E.
    TrafficGiven users, calls, ccs, erlangs;
    erlangs.erlangs = 10;
    users.form = TrafficForm::Users;
    users.users = 500;
    users.perUser = 0.02;
    calls.form = TrafficForm::Calls;
    calls.calls = 100;
    calls.hold = 360;
    calls.period = 3600;
    ccs.form = TrafficForm::Ccs;
    ccs.ccs = 360;
    // Each case carries its name so that a failure inside the shared loop says which form produced
    // it.
    const struct {
        const char* name;
        TrafficGiven given;
    } cases[] = {{"erlangs", erlangs}, {"users", users}, {"calls", calls}, {"CCS", ccs}};
    for (const auto& c : cases) {
        Question q = Ask(Model::ErlangB, Goal::Count);
        q.traffic = c.given;
        // Every form shares this loss. At 10 E, 15 is the smallest whole count meeting 0.05: B(14,
        // 10) ≈ 0.0568 is above it and B(15, 10) ≈ 0.0365 is below it, as the engine's worked
        // examples show.
        q.loss = 0.05;
        const Answer a = Solve(q);
        // EXPECT_DOUBLE_EQ allows a few units in the last place, so a form's conversion may round
        // but must still land on 10.
        EXPECT_DOUBLE_EQ(a.traffic, 10) << c.name;
        EXPECT_EQ(a.value, 15) << c.name;
        // The continuous count lies between 14 and 15. 5e-5 is half a unit of the fourth decimal.
        EXPECT_NEAR(a.fractional, 14.3004, 5e-5) << c.name;
    }
}

// A queue's calls take their time from handlingTime, not from the traffic's own hold. 200 × 180 /
// 3600 = 10 E, whereas the hold of 1 s would give about 0.056 E.
TEST(PlanningTraffic, AQueuesCallsAreHeldForItsHandlingTime) {
    Question q = Ask(Model::ErlangC, Goal::Figures);
    q.traffic.form = TrafficForm::Calls;
    q.traffic.calls = 200;
    q.traffic.hold = 1; // not the queue's
    q.traffic.period = 3600;
    q.handlingTime = 180;
    // 14 agents keeps the queue above its 10 E of traffic. With 10 agents Solve throws
    // AboveTraffic, as PlanningErrors shows.
    q.channels = 14;
    EXPECT_DOUBLE_EQ(Solve(q).traffic, 10);
}

// Goal::Traffic turns the count around: 15 channels at 0.05 carry 10.6327 E. Users are that
// traffic over perUser, 10.6327 / 0.02 ≈ 531.6, reported as the whole 531 below it.
TEST(PlanningTraffic, UsersOfATrafficAreWhole) {
    Question q = Ask(Model::ErlangB, Goal::Traffic);
    q.channels = 15;
    q.loss = 0.05;
    q.perUser = 0.02;
    const Answer a = Solve(q);
    EXPECT_NEAR(a.value, 10.6327, 5e-5);
    EXPECT_EQ(a.users, 531);
}

// InputsOf returns a vector and the comparison is order-sensitive. Each list therefore fixes both
// which inputs a form shows and the order it shows them in.
TEST(PlanningInputs, AFormShowsWhatTheQuestionReads) {
    using I = Input;
    const struct {
        const char* name;
        Model model;
        Goal goal;
        TrafficForm form;
        std::vector<Input> inputs;
    } cases[] = {
        {"B channels", Model::ErlangB, Goal::Count, TrafficForm::Erlangs, {I::Traffic, I::Loss}},
        {"B traffic", Model::ErlangB, Goal::Traffic, TrafficForm::Calls, {I::Channels, I::Loss}},
        {"B blocking by calls",
         Model::ErlangB,
         Goal::Figures,
         TrafficForm::Calls,
         {I::Calls, I::HoldingTime, I::Period, I::Channels}},
        {"retry by CCS", Model::Retry, Goal::Count, TrafficForm::Ccs, {I::Ccs, I::Loss, I::Retry}},
        {"Engset traffic",
         Model::Engset,
         Goal::Traffic,
         TrafficForm::Erlangs,
         {I::Channels, I::Loss, I::Sources}},
        {"C agents by calls",
         Model::ErlangC,
         Goal::Count,
         TrafficForm::Calls,
         {I::Calls, I::Period, I::HandlingTime, I::AnswerTime, I::ServiceLevel, I::Asa,
          I::MaxOccupancy, I::Shrinkage}},
        {"C figures",
         Model::ErlangC,
         Goal::Figures,
         TrafficForm::Erlangs,
         {I::Traffic, I::HandlingTime, I::Agents, I::AnswerTime, I::Shrinkage}},
        // A queue's traffic takes no traffic, and gives its calls per period.
        {"C traffic",
         Model::ErlangC,
         Goal::Traffic,
         TrafficForm::Calls,
         {I::HandlingTime, I::Agents, I::Period, I::AnswerTime, I::ServiceLevel, I::Asa,
          I::MaxOccupancy, I::Shrinkage}},
        {"A traffic",
         Model::ErlangA,
         Goal::Traffic,
         TrafficForm::Erlangs,
         {I::HandlingTime, I::Patience, I::Agents, I::Period, I::AnswerTime, I::ServiceLevel,
          I::Asa, I::MaxOccupancy, I::MaxAbandon, I::Shrinkage}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(InputsOf(c.model, c.goal, c.form), c.inputs) << c.name;
    }
}

// Check gathers every failing input instead of stopping at the first, in the order channels, loss,
// sources. A loss of 1 fails OpenUnit because the interval excludes its ends.
TEST(PlanningInputs, CheckNamesEveryBadInputWithItsRule) {
    using R = pl::Rule;
    Question q = Ask(Model::Engset, Goal::Traffic);
    q.channels = -1;
    q.loss = 1;
    q.sources = 2.5; // a whole number of sources
    auto problems = Check(q);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].input(), Input::Channels);
    EXPECT_EQ(problems[0].rule(), R::NotNegative);
    EXPECT_EQ(problems[1].input(), Input::Loss);
    EXPECT_EQ(problems[1].rule(), R::OpenUnit);
    EXPECT_EQ(problems[2].input(), Input::Sources);
    EXPECT_EQ(problems[2].rule(), R::Whole);

    // Ask leaves answerTime at 20 and traffic starts at 2e8 E. That traffic fails AtMost, and the
    // problem's limit() is kMaxSize.
    Question c = WithTraffic(Ask(Model::ErlangC, Goal::Count), 2e8);
    c.shrinkage = 1;
    // An occupancy cap of 0 fails UpToOne, and a shrinkage of 1 fails Fraction. value() echoes the
    // offending 1.
    c.maxOccupancy = 0; // an unset ASA target is not checked
    problems = Check(c);
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_EQ(problems[0].rule(), R::AtMost);
    EXPECT_EQ(problems[0].limit(), pl::kMaxSize);
    EXPECT_EQ(problems[1].input(), Input::MaxOccupancy);
    EXPECT_EQ(problems[1].rule(), R::UpToOne);
    EXPECT_EQ(problems[2].input(), Input::Shrinkage);
    EXPECT_EQ(problems[2].rule(), R::Fraction);
    EXPECT_EQ(problems[2].value(), 1);
}

// Staffing a queue needs a target; Erlang A's abandonment is one, and
// only Erlang A's.
TEST(PlanningInputs, QueueStaffingNeedsATarget) {
    // refused expects exactly one problem, and any other outcome expects none.
    struct Case {
        const char* name;
        Model model;
        std::optional<double> serviceLevel, maxAbandon;
        bool refused;
    };
    const Case cases[] = {
        {"Erlang C, service level", Model::ErlangC, 0.8, std::nullopt, false},
        {"Erlang C, none", Model::ErlangC, std::nullopt, std::nullopt, true},
        {"Erlang C, abandonment only", Model::ErlangC, std::nullopt, 0.05, true},
        {"Erlang A, abandonment only", Model::ErlangA, std::nullopt, 0.05, false},
        {"Erlang A, none", Model::ErlangA, std::nullopt, std::nullopt, true},
    };
    for (const Case& c : cases) {
        Question q = WithTraffic(Ask(c.model, Goal::Count), 10);
        q.serviceLevel = c.serviceLevel;
        q.maxAbandon = c.maxAbandon;
        const auto problems = Check(q);
        // Each refusal is reported against ServiceLevel with TargetRequired, even for Erlang A.
        // Erlang C's maxAbandon alone does not satisfy it.
        ASSERT_EQ(problems.size(), c.refused ? 1u : 0u) << c.name;
        if (c.refused) {
            EXPECT_EQ(problems[0].input(), Input::ServiceLevel) << c.name;
            EXPECT_EQ(problems[0].rule(), pl::Rule::TargetRequired) << c.name;
        }
    }
    // reset() empties serviceLevel whatever Question's default is, so this checks that
    // Goal::Figures needs no target.
    Question figures = WithTraffic(Ask(Model::ErlangA, Goal::Figures), 10);
    figures.channels = 12;
    figures.serviceLevel.reset();
    EXPECT_TRUE(Check(figures).empty()); // figures have no targets to meet
}

// Each error carries the input it blames, the rule and the limit as fields, so a front end need
// not parse what().
TEST(PlanningErrors, ModelRulesCarryTheirFacts) {
    Question queue = WithTraffic(Ask(Model::ErlangC, Goal::Figures), 10);
    // Agents equal to the traffic fail AboveTraffic, whose limit is the traffic, 10.
    queue.channels = 10;
    try {
        Solve(queue);
        ADD_FAILURE() << "no error";
    } catch (const pl::DomainError& e) {
        EXPECT_EQ(e.input(), Input::Agents);
        EXPECT_EQ(e.rule(), pl::Rule::AboveTraffic);
        EXPECT_EQ(e.limit(), 10);
        EXPECT_STREQ(e.what(), "Erlang C needs more agents than erlangs: with 10 erlangs on 10 "
                               "agents the queue grows without bound");
    }
    Question engset = WithTraffic(Ask(Model::Engset, Goal::Figures), 5);
    engset.sources = 10;
    // 12 channels for 10 sources fails WithinSources. The error blames Sources, and the limit is
    // the 10 sources.
    engset.channels = 12;
    try {
        Solve(engset);
        ADD_FAILURE() << "no error";
    } catch (const pl::DomainError& e) {
        EXPECT_EQ(e.input(), Input::Sources);
        EXPECT_EQ(e.rule(), pl::Rule::WithinSources);
        EXPECT_EQ(e.limit(), 10);
    }
    // 99.9 million erlangs at a loss of 1e-300 needs a count beyond kMaxSize. That is
    // UnreachableTarget, a different type from DomainError, with Shortfall::Channels.
    Question far = WithTraffic(Ask(Model::ErlangB, Goal::Count), 99900000);
    far.loss = 1e-300;
    try {
        Solve(far);
        ADD_FAILURE() << "no error";
    } catch (const pl::UnreachableTarget& e) {
        EXPECT_EQ(e.shortfall(), pl::Shortfall::Channels);
        EXPECT_EQ(e.limit(), pl::kMaxSize);
        EXPECT_STREQ(e.what(), "the target needs more than 100000000 channels");
    }
}

TEST(PlanningGrid, TrafficPerCountAndLoss) {
    Question b = Ask(Model::ErlangB, Goal::Traffic);
    const std::vector<double> cells = TrafficGrid(b, 15, 16, {0.01, 0.05});
    const double expected[] = {8.1080, 10.6327, 8.8750, 11.5436};
    ASSERT_EQ(cells.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(cells[i], expected[i], 5e-5) << i;
    }
    // No traffic is blocked on as many channels as sources, nor beyond.
    Question engset = Ask(Model::Engset, Goal::Traffic);
    // Three sources over counts 2 to 4 at 0.1. Only count 2 yields a traffic, and counts at or
    // above the sources give NaN cells rather than an error.
    engset.sources = 3;
    const std::vector<double> small = TrafficGrid(engset, 2, 4, {0.1});
    ASSERT_EQ(small.size(), 3u);
    EXPECT_GT(small[0], 0);
    EXPECT_TRUE(std::isnan(small[1]) && std::isnan(small[2]));
    // A loss of 1.5 outside (0, 1) makes the whole grid throw DomainError.
    EXPECT_THROW(TrafficGrid(b, 1, 2, {0.5, 1.5}), pl::DomainError);
}

// The row a table's widths are taken from: its last count, or Engset's
// last below the sources, where the traffic is the largest.
TEST(PlanningGrid, LargestRowIsTheLastWithATraffic) {
    // Expected rows for Engset with 30 sources: 27..32 gives 29, the last count below the sources,
    // and 29..30 also gives 29. When no count lies below the sources, as in 31..40, from itself is
    // returned.
    struct Case {
        Model model;
        double sources;
        int64_t from, to, largest;
    } cases[] = {
        {Model::ErlangB, 0, 1, 100, 100}, {Model::Retry, 0, 40, 44, 44},
        {Model::Engset, 30, 27, 32, 29},  {Model::Engset, 30, 1, 20, 20},
        {Model::Engset, 30, 29, 30, 29},  {Model::Engset, 2, 1, 3, 1},
        {Model::Engset, 30, 31, 40, 31},
    };
    for (const Case& c : cases) {
        Question q = Ask(c.model, Goal::Traffic);
        q.sources = c.sources;
        // Every case sets retry, and sources of 0 go to the models that carry no sources.
        q.retry = 0.5;
        const TrafficTable table(q, {0.01});
        EXPECT_EQ(table.LargestRow(c.from, c.to), c.largest) << c.sources << " " << c.from;
    }
}

// A row alone holds the cells erlangb's JSON table shows, and a loss outside (0, 1)
// is refused before any row.
TEST(PlanningGrid, RowsAloneAsInTheGrid) {
    // Row(n, out) writes columns() doubles for count n. Exact equality pins the bits of every
    // cell.
    Question b = Ask(Model::ErlangB, Goal::Traffic);
    const TrafficTable table(b, {0.01, 0.05});
    ASSERT_EQ(table.columns(), 2u);
    double cells[2];
    table.Row(2, cells);
    EXPECT_EQ(cells[0], 0.15259329272389782);
    EXPECT_EQ(cells[1], 0.38131568412623146);
    // The constructor validates the losses, so a loss of 1 throws before any row exists.
    EXPECT_THROW(TrafficTable(b, {0.01, 1}), pl::DomainError);
}

// Counts computed in order, each search starting from the counts below,
// give the doubles each row alone gives: the last row of each run as the
// reference has it (50-digit values within 2e-15), every row as Row's.
TEST(PlanningGrid, ConsecutiveRowsAsEachAlone) {
    // The cases span small counts up to ten million and include losses given in descending order.
    // Column order must follow the loss list, not sorted order.
    const struct {
        int64_t from, to;
        double losses[2], last[2];
    } cases[] = {
        {8, 15, {0.01, 0.05}, {8.108042797184451, 10.632723266883753}},
        {1464, 1474, {0.05, 0.01}, {1534.54203336892, 1445.1476296646322}},
        {999990, 1000000, {0.01, 0.5}, {1010001.963477746, 1999998.0000039998}},
        {9999990, 10000000, {0.001, 0.01}, {10009084.786169937, 10100910.199622594}},
    };
    const Question b = Ask(Model::ErlangB, Goal::Traffic);
    for (const auto& c : cases) {
        const TrafficTable table(b, {c.losses[0], c.losses[1]});
        // Rows writes (to − from + 1) × columns doubles. For 8..15 that is 8 × 2 = 16, and a
        // smaller buffer would be overrun.
        std::vector<double> cells(static_cast<std::size_t>(c.to - c.from + 1) * 2);
        table.Rows(c.from, c.to, cells.data());
        EXPECT_EQ(cells[cells.size() - 2], c.last[0]) << c.to;
        EXPECT_EQ(cells[cells.size() - 1], c.last[1]) << c.to;
        for (int64_t n = c.from; n <= c.to; ++n) {
            double alone[2];
            table.Row(n, alone);
            // Row n starts at (n − from) × columns. For n = 10 in the 8..15 run that is offset 4.
            const double* row = cells.data() + (n - c.from) * 2;
            EXPECT_EQ(row[0], alone[0]) << n;
            EXPECT_EQ(row[1], alone[1]) << n;
        }
    }
}

TEST(PlanningIntervals, EachIntervalIsStaffedAlone) {
    // The header names the columns, so their order is free, and CRLF line ends are accepted.
    std::istringstream file("calls,interval,hold\r\n100,08:00,180\r\n0,08:30,180\r\n");
    std::vector<std::string> problems;
    const std::vector<Interval> intervals = ReadIntervals(file, "day.csv", problems);
    ASSERT_TRUE(problems.empty());
    ASSERT_EQ(intervals.size(), 2u);
    EXPECT_EQ(intervals[0].name, "08:00");
    EXPECT_EQ(intervals[1].line, 3);
    Question base;
    // A 1800 s period gives 100 × 180 / 1800 = 10 E for the busy row. 14 agents then answer 88.8 %
    // within 20 s against the 0.8 target.
    base.traffic.period = 1800;
    base.answerTime = 20;
    base.serviceLevel = 0.8;
    const StaffedInterval busy = StaffInterval(base, intervals[0]);
    EXPECT_DOUBLE_EQ(busy.traffic, 10);
    EXPECT_EQ(busy.figures.count, 14);
    EXPECT_NEAR(static_cast<double>(busy.figures.serviceLevel), 0.88835, 5e-6);
    // Without calls nobody is needed and nobody waits.
    const StaffedInterval idle = StaffInterval(base, intervals[1]);
    EXPECT_EQ(idle.figures.count, 0);
    EXPECT_EQ(idle.figures.serviceLevel, 1);
    EXPECT_EQ(idle.figures.blocking, 0);
}

// A row with a patience is Erlang A (13 agents for the published check, 14
// with Erlang C); an empty cell leaves the row Erlang C, unless base is
// Erlang A with a patience for every row; a patience the model does not
// take is the row's fault, found on reading.
TEST(PlanningIntervals, RowsWithAPatienceAreErlangA) {
    std::istringstream file("interval,calls,hold,patience\n08:00,100,180,300\n08:30,100,180,\n"
                            "09:00,100,180,0.01\n09:30,0,180,300\n");
    std::vector<std::string> problems;
    const std::vector<Interval> intervals = ReadIntervals(file, "day.csv", problems);
    EXPECT_EQ(problems, std::vector<std::string>{"day.csv:4: column patience: the patience must "
                                                 "be from 0.0001 to 10000000000 handling times"});
    ASSERT_EQ(intervals.size(), 3u);
    EXPECT_EQ(intervals[0].patience, 300);
    // An empty patience cell is read as NaN, meaning the row has none. AnyPatience is true because
    // one row has one.
    EXPECT_TRUE(std::isnan(intervals[1].patience));
    EXPECT_TRUE(AnyPatience(intervals));
    Question base;
    base.traffic.period = 1800;
    base.answerTime = 20;
    base.serviceLevel = 0.8;
    const Figures a = StaffInterval(base, intervals[0]).figures;
    EXPECT_EQ(a.count, 13);
    EXPECT_NEAR(static_cast<double>(a.abandon), 0.0249633036, 1e-9);
    const Figures c = StaffInterval(base, intervals[1]).figures;
    EXPECT_EQ(c.count, 14);
    EXPECT_TRUE(std::isnan(static_cast<double>(c.abandon)));
    Interval impatient = intervals[0];
    impatient.patience = 0.01; // 1/18000 handling times, past the reader
    try {
        StaffInterval(base, impatient);
        ADD_FAILURE() << "no error";
    } catch (const IntervalError& e) {
        EXPECT_EQ(e.line, 2);
    }
    // intervals[2] is the idle 09:30 row. Under Erlang A it reports no abandonment and everything
    // answered.
    const Figures idle = StaffInterval(base, intervals[2]).figures;
    EXPECT_EQ(idle.count, 0);
    EXPECT_EQ(idle.abandon, 0);
    EXPECT_EQ(idle.serviceLevelAnswered, 1);
    // With an Erlang A base that has a patience, the row with the empty cell takes the base's 300
    // s and needs 13 agents, not 14.
    base.model = Model::ErlangA;
    base.patience = 300;
    EXPECT_EQ(StaffInterval(base, intervals[1]).figures.count, 13);
}

// chart = true asks Solve to add curves for the answer's count and one count on each side. With 25
// E on 30 sources at 0.05, those are 27, 28 and 29.
TEST(PlanningChart, CurvesOfTheAnswerAndItsNeighbours) {
    Question q = WithTraffic(Ask(Model::Engset, Goal::Count), 25);
    q.sources = 30;
    q.loss = 0.05;
    q.chart = true;
    const Answer a = Solve(q);
    ASSERT_EQ(a.chart.curves.size(), 3u); // 27, 28 and 29 channels
    EXPECT_EQ(a.chart.curves[0].count, 27);
    EXPECT_EQ(a.chart.curves[2].count, 29);
    for (const Curve& c : a.chart.curves) {
        for (const auto& [traffic, blocking] : c.points) {
            EXPECT_LT(traffic, 30); // each source offers less than an erlang
        }
    }
    // The marker's first coordinate is the question's traffic, and the target line is the
    // requested loss.
    EXPECT_EQ(a.chart.marker.first, 25);
    EXPECT_EQ(a.chart.targets.at(0).value, 0.05);
}

} // namespace
