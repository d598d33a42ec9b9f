// The sensitivity rows around an answer: their counts stay within the
// model, and each row carries the figures of its own count.
#include "planning_support.h"
#include "tavik/planning/figures.h"
#include "tavik/planning/question.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace tavik::planning;
using namespace planning_support;

// The counts of the sensitivity rows, the answer's marked.
struct RowCase {
    const char* name;
    Question q;
    std::vector<double> counts;
    int answerRow;
};

std::vector<RowCase> RowCases() {
    Question b = WithTraffic(Ask(Model::ErlangB, Goal::Count), 10);
    b.around = 2; // 18 channels at 1 %
    Question low = WithTraffic(Ask(Model::ErlangB, Goal::Count), 0.5);
    low.loss = 0.05;
    low.around = 5; // 3 channels: the rows start at none
    Question engset = WithTraffic(Ask(Model::Engset, Goal::Count), 25);
    engset.sources = 30;
    engset.loss = 0.05;
    engset.around = 3; // 28 channels: the rows stop at the sources
    Question queue = WithTraffic(Ask(Model::ErlangC, Goal::Figures), 10.5);
    queue.channels = 12;
    queue.around = 3; // the rows start at the smallest stable queue
    Question whole = WithTraffic(Ask(Model::ErlangC, Goal::Count), 10);
    whole.serviceLevel = 0.8;
    whole.around = 5; // 14 agents; 10 erlangs need 11 for a stable queue
    Question fraction = WithTraffic(Ask(Model::ErlangB, Goal::Figures), 30);
    fraction.channels = 32.4;
    fraction.around = 1; // no row is the answer
    return {
        {"Erlang B", b, {16, 17, 18, 19, 20}, 2},
        {"Erlang B from none", low, {0, 1, 2, 3, 4, 5, 6, 7, 8}, 3},
        {"Engset up to the sources", engset, {25, 26, 27, 28, 29, 30}, 3},
        {"Erlang C above the traffic", queue, {11, 12, 13, 14, 15}, 1},
        {"Erlang C at a whole traffic", whole, {11, 12, 13, 14, 15, 16, 17, 18, 19}, 3},
        {"fractional count", fraction, {31, 32, 33}, -1},
    };
}

TEST(PlanningRows, CountsStayWithinTheModel) {
    for (const RowCase& c : RowCases()) {
        const Answer a = Solve(c.q);
        std::vector<double> counts;
        for (const Figures& f : a.rows) {
            counts.push_back(f.count);
        }
        EXPECT_EQ(counts, c.counts) << c.name;
        EXPECT_EQ(a.answerRow, c.answerRow) << c.name;
    }
}

TEST(PlanningRows, EachRowHasItsCountsFigures) {
    Question q = WithTraffic(Ask(Model::ErlangC, Goal::Figures), 10.5);
    q.channels = 12;
    q.shrinkage = 0.1;
    q.around = 3;
    const Answer a = Solve(q);
    ASSERT_EQ(a.rows.size(), 5u);
    // 11 agents / 0.9 is 12.2: the staff to schedule rounds up.
    const double scheduled[] = {13, 14, 15, 16, 17};
    for (std::size_t r = 0; r < a.rows.size(); ++r) {
        EXPECT_EQ(a.rows[r].scheduled, scheduled[r]) << r;
        EXPECT_DOUBLE_EQ(a.rows[r].occupancy, 10.5 / a.rows[r].count) << r;
    }
    EXPECT_NEAR(static_cast<double>(a.rows[1].serviceLevel), 0.522668, 5e-7);
}

// A table's columns under each model, in order: the count, then its figures.
TEST(PlanningRows, TableColumnsOfEachModel) {
    const struct {
        Model model;
        std::vector<std::string> keys;
    } cases[] = {
        {Model::ErlangB, {"channels", "blocking"}},
        {Model::Retry, {"channels", "blocking", "offered_traffic", "lost_traffic"}},
        {Model::Engset, {"channels", "call_congestion", "time_congestion"}},
        {Model::ErlangC,
         {"agents", "wait_probability", "service_level", "asa", "occupancy", "scheduled"}},
        {Model::ErlangA,
         {"agents", "wait_probability", "abandon_probability", "service_level",
          "service_level_answered", "asa", "mean_wait", "queue_length", "occupancy", "scheduled"}},
    };
    for (const auto& c : cases) {
        std::vector<std::string> keys;
        for (const Figure& f : TableFigures(c.model)) {
            keys.emplace_back(f.key);
        }
        EXPECT_EQ(keys, c.keys) << static_cast<int>(c.model);
    }
    Figures row;
    row.count = 17;
    EXPECT_EQ(static_cast<double>(TableFigures(Model::ErlangB).front().of({}, row)), 17.0);
}

} // namespace
