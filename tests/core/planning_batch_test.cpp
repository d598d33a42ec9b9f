// Batches of questions and contacts at once, as a window would use them:
// the rows' questions from their cells and the batch's values, the faults
// with their facts, and the concurrency factors.
#include "tavik/planning/batch_reader.h"
#include "tavik/planning/concurrency.h"
#include "tavik/planning/figures.h"
#include "tavik/planning/interval_reader.h"
#include "tavik/planning/intervals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace tavik::planning;

// Reads every row the reader hands out until Next returns false, then copies the reader's Problems
// into the caller's vector, overwriting what it held. A row with a fault is not handed out. The
// batch values default to none.
std::vector<BatchRow> Rows(BatchCommand command, const std::string& text,
                           std::vector<std::string>& problems, FieldValues batch = {}) {
    std::istringstream in(text);
    BatchReader reader(in, "b.csv", command, batch);
    std::vector<BatchRow> rows;
    BatchRow row;
    while (reader.Next(row)) {
        rows.push_back(row);
    }
    problems = reader.Problems();
    return rows;
}

// With only a contact count, the factor comes from a fixed table for 1 to 5 (1, 1.7, 2.5, 2.9,
// 3.5), and 6 is refused with limit 5. A given factor wins over the count, and with neither the
// factor is 1. Counts must be whole, from 1 to 100. A factor above the count is refused, and so is
// 0.5 with no count, against a limit of 100.
TEST(PlanningConcurrency, FactorsAndTheirDomain) {
    const struct {
        std::optional<double> contacts, factor;
        double expected; // NAN: refused
        ConcurrencyRule rule;
        // value and limit are what the ConcurrencyError must report; accepted cases leave them 0,
        // and they are not read.
        double value, limit;
    } cases[] = {
        {std::nullopt, std::nullopt, 1, {}, 0, 0},
        {1, std::nullopt, 1, {}, 0, 0},
        {2, std::nullopt, 1.7, {}, 0, 0},
        {3, std::nullopt, 2.5, {}, 0, 0},
        {4, std::nullopt, 2.9, {}, 0, 0},
        {5, std::nullopt, 3.5, {}, 0, 0},
        {8, 4.2, 4.2, {}, 0, 0},
        {3, 3, 3, {}, 0, 0}, // a factor of K itself: K contacts at the pace of one
        {100, 100, 100, {}, 0, 0},
        {std::nullopt, 100, 100, {}, 0, 0},
        {std::nullopt, 2.2, 2.2, {}, 0, 0},
        {6, std::nullopt, NAN, ConcurrencyRule::NoUsualFactor, 6, 5},
        {0, std::nullopt, NAN, ConcurrencyRule::Whole, 0, 100},
        {2.5, std::nullopt, NAN, ConcurrencyRule::Whole, 2.5, 100},
        {101, 3, NAN, ConcurrencyRule::Whole, 101, 100},
        {3, 3.5, NAN, ConcurrencyRule::FactorRange, 3.5, 3},
        {std::nullopt, 0.5, NAN, ConcurrencyRule::FactorRange, 0.5, 100},
    };
    for (const auto& c : cases) {
        // An absent count or factor is traced as -1, so a failing case shows which of the two was
        // given.
        SCOPED_TRACE(c.contacts.value_or(-1));
        SCOPED_TRACE(c.factor.value_or(-1));
        // NaN marks a refusal; it is tested with isnan because NaN never compares equal, not even
        // to itself.
        if (!std::isnan(c.expected)) {
            EXPECT_EQ(ConcurrencyFactor({c.contacts, c.factor}), c.expected);
            continue;
        }
        try {
            ConcurrencyFactor({c.contacts, c.factor});
            // Reached only when ConcurrencyFactor returns instead of throwing.
            ADD_FAILURE() << "not refused";
        } catch (const ConcurrencyError& e) {
            EXPECT_EQ(e.rule(), c.rule);
            EXPECT_EQ(e.value(), c.value);
            EXPECT_EQ(e.limit(), c.limit);
        }
    }
}

TEST(PlanningConcurrency, AnIntervalsHandlingTimeIsSharedByItsContacts) {
    // 100 chats of 600 s in half an hour, 3 at once: 100 x 600 / 2.5 / 1800.
    std::istringstream in("interval,calls,hold,concurrency\n08:00,100,600,3\n08:30,100,600,\n");
    IntervalDefaults defaults;
    // The default count of 2 applies to any row whose concurrency cell is empty, as the second
    // row's is.
    defaults.concurrency.contacts = 2;
    IntervalReader reader(in, "i.csv", defaults);
    Interval row;
    Question base;
    base.model = Model::ErlangC;
    base.traffic.period = 1800;
    base.asa = 30;
    ASSERT_TRUE(reader.Next(row));
    EXPECT_EQ(row.factor, 2.5);
    // 100 x 600 = 60000 handling seconds; shared by a factor of 2.5 that gives 24000, and over
    // 1800 s it is about 13.33 erlangs. EXPECT_DOUBLE_EQ allows for rounding along that chain.
    EXPECT_DOUBLE_EQ(StaffInterval(base, row).traffic, 100 * 600 / 2.5 / 1800);
    ASSERT_TRUE(reader.Next(row));
    EXPECT_EQ(row.factor, 1.7); // the batch's count
    // The header named the column, so it counts as present even though the second row's cell is
    // empty.
    EXPECT_TRUE(reader.columns().concurrency);
}

TEST(PlanningBatch, ARowsCellWinsOverTheBatch) {
    FieldValues batch{};
    batch[static_cast<std::size_t>(Field::Loss)] = 0.02;
    batch[static_cast<std::size_t>(Field::Sources)] = 50;
    std::vector<std::string> problems;
    // Cells are split by ';', so '0,01' and '0,5' read with a decimal comma, and the header's
    // capitals still name the columns.
    const auto rows = Rows(BatchCommand::Channels, "Traffic;Loss;Retry\n10;0,01;\n10;;\n10;;0,5\n",
                           problems, batch);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].line, 2);
    EXPECT_EQ(rows[0].question.question.loss, 0.01);
    EXPECT_EQ(rows[0].question.question.model, Model::Engset); // the batch's sources
    EXPECT_EQ(rows[1].question.question.loss, 0.02);
    EXPECT_EQ(rows[2].question.question.model, Model::Retry); // the row's retry, not the sources
    // The batch's Sources value is dropped from this row's values, since a row may not hold both
    // retry and sources.
    EXPECT_FALSE(ValueAt(rows[2].values, Field::Sources));
    EXPECT_EQ(ValueAt(rows[2].values, Field::Loss), 0.02);
}

TEST(PlanningBatch, ARowsTrafficTakesNoneOfTheBatchsForms) {
    FieldValues batch{};
    batch[static_cast<std::size_t>(Field::Calls)] = 100;
    batch[static_cast<std::size_t>(Field::Hold)] = 180;
    std::vector<std::string> problems;
    // Row one gives its traffic in erlangs. Row two leaves the cell empty and so takes the batch's
    // calls with their hold.
    const auto rows = Rows(BatchCommand::Agents, "traffic,asa\n10,15\n,15\n", problems, batch);
    EXPECT_TRUE(problems.empty());
    ASSERT_EQ(rows.size(), 2u);
    const Question& own = rows[0].question.question;
    EXPECT_EQ(own.traffic.form, TrafficForm::Erlangs);
    EXPECT_EQ(own.traffic.erlangs, 10);
    EXPECT_EQ(own.handlingTime, 180); // the hold is the queue's, not a form of the traffic
    EXPECT_FALSE(ValueAt(rows[0].values, Field::Calls));
    const Question& batchs = rows[1].question.question;
    EXPECT_EQ(batchs.traffic.form, TrafficForm::Calls);
    EXPECT_EQ(batchs.traffic.calls, 100);
    // Neither the row nor the batch gives a period, and the question gets 3600 s.
    EXPECT_EQ(batchs.traffic.period, 3600);
}

// Each expected string is the first fault only: the file name, then the line (1 for header faults,
// none when there is no header), then the column and the rule. A fault about an absent input still
// names the column that input would have, as with traffic, channels and service-level.
TEST(PlanningBatch, EachFaultNamesItsLineAndColumn) {
    const struct {
        BatchCommand command;
        std::string text;
        std::string problem;
    } cases[] = {
        {BatchCommand::Channels, "", "b.csv: no header row"},
        {BatchCommand::Traffic, "channels,traffic\n",
         "b.csv:1: column 'traffic': not an input of traffic (channels, loss, per-user, retry, "
         "sources, agents, hold, period, answer-time, service-level, asa, max-occupancy, "
         "patience, max-abandon, shrinkage)"},
        {BatchCommand::Channels, "traffic,Traffic\n",
         "b.csv:1: column traffic: 'Traffic' names the column a second time"},
        {BatchCommand::Channels, "traffic\nmany\n",
         "b.csv:2: column traffic: 'many' is not a valid floating point value"},
        {BatchCommand::Channels, "traffic,loss\n10,1.5\n",
         "b.csv:2: column loss: the loss target must be between 0 and 1"},
        {BatchCommand::Channels, "traffic,retry,sources\n10,0.5,20\n",
         "b.csv:2: column sources: not with retry: give one"},
        {BatchCommand::Channels, "loss\n0.01\n",
         "b.csv:2: column traffic: no traffic: a cell traffic, users with per-user, calls (with "
         "hold) or ccs"},
        {BatchCommand::Blocking, "traffic\n10\n",
         "b.csv:2: column channels: missing, and not given for the batch"},
        {BatchCommand::Blocking, "channels,traffic,ccs\n10,10,360\n",
         "b.csv:2: column ccs: a second traffic beside traffic: give one"},
        {BatchCommand::Blocking, "channels,users\n10,100\n",
         "b.csv:2: column users: needs per-user beside it"},
        {BatchCommand::Agents, "traffic,hold\n10,180\n",
         "b.csv:2: column service-level: no target for the row: service-level (with "
         "answer-time), asa, max-occupancy or, with patience, max-abandon"},
        {BatchCommand::Agents, "traffic,hold,service-level\n10,180,0.8\n",
         "b.csv:2: column service-level: needs answer-time beside it"},
        {BatchCommand::Agents, "traffic,hold,asa,max-abandon\n10,180,20,0.1\n",
         "b.csv:2: column max-abandon: needs patience beside it"},
        {BatchCommand::Queue, "agents,calls,hold,answer-time,period\n10,100,180,20,0\n",
         "b.csv:2: column period: the period must be positive"},
        {BatchCommand::Table, "channels\n2.5\n",
         "b.csv:2: column channels: a table's channels are a whole count from 1"},
        {BatchCommand::Offered, "carried,channels,retry\n5,10,1.5\n",
         "b.csv:2: column retry: the retry fraction must be from 0 to 1"},
        {BatchCommand::Patience, "abandoned,mean-wait\n0.1\n",
         "b.csv:2: column mean-wait: missing, and not given for the batch"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<std::string> problems;
        // The rows are not wanted; only the faults are checked.
        Rows(c.command, c.text, problems);
        ASSERT_FALSE(problems.empty());
        EXPECT_EQ(problems[0], c.problem);
    }
}

// With 30 sources, 40 channels break the WithinSources rule and 15 do not. AnswerQuestion keeps
// the failure as an exception pointer instead of throwing, so one bad row does not stop the next
// from being answered.
TEST(PlanningBatch, ARowWithoutAnAnswerKeepsItsFailure) {
    std::vector<std::string> problems;
    const auto rows =
        Rows(BatchCommand::Blocking, "channels,traffic,sources\n40,10,30\n15,10,30\n", problems);
    ASSERT_EQ(rows.size(), 2u);
    const BatchAnswer none = AnswerQuestion(rows[0].question);
    ASSERT_TRUE(none.failure);
    try {
        // Rethrowing is how the stored exception's type and fields are reached. FieldOf then turns
        // the error's input back into the batch column through the row's traffic field.
        std::rethrow_exception(none.failure);
    } catch (const tavik::planner::DomainError& e) {
        EXPECT_EQ(FieldOf(e.input(), rows[0].question.trafficField), Field::Sources);
        EXPECT_EQ(e.rule(), tavik::planner::Rule::WithinSources);
    }
    EXPECT_FALSE(AnswerQuestion(rows[1].question).failure);
}

// A traffic row with agents asks the queue for the largest traffic they
// take; its figures are the queue's, and a row of channels has none of them.
TEST(PlanningBatch, ATrafficRowWithAgentsAsksTheQueue) {
    std::vector<std::string> problems;
    FieldValues batch{};
    ValueAt(batch, Field::Hold) = 180;
    // Each row's cells pick its model. Agents with a service level and answer time give Erlang C,
    // agents with patience and max-abandon give Erlang A, and channels alone give Erlang B. The
    // batch's hold of 180 s serves every row.
    const auto rows = Rows(BatchCommand::Traffic,
                           "agents,answer-time,service-level,patience,max-abandon,period,channels\n"
                           "10,20,0.8,,,1800,\n13,,,300,0.03,,\n,,,,,,15\n",
                           problems, batch);
    ASSERT_TRUE(problems.empty()) << problems.front();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].question.question.model, Model::ErlangC);
    EXPECT_EQ(rows[1].question.question.model, Model::ErlangA);
    EXPECT_EQ(rows[2].question.question.model, Model::ErlangB);
    // QuestionKinds gathers the kinds of question in the batch. AnswerFigures lists the columns
    // for them in a fixed order, with traffic first.
    QuestionKinds kinds;
    for (const BatchRow& r : rows) {
        kinds.Add(r.question);
    }
    std::vector<std::string> keys;
    for (const Figure& f : AnswerFigures(BatchCommand::Traffic, kinds)) {
        keys.emplace_back(f.key);
    }
    EXPECT_EQ(keys, (std::vector<std::string>{"traffic", "calls", "wait_probability",
                                              "abandon_probability", "service_level",
                                              "service_level_answered", "asa", "mean_wait",
                                              "queue_length", "occupancy", "scheduled"}));
    const BatchAnswer c = AnswerQuestion(rows[0].question);
    ASSERT_FALSE(c.failure);
    // mpmath: 7.29703807735297165867 erlangs, ten times as many calls of 180 s in 1800 s.
    EXPECT_NEAR(c.answer.value, 7.29703807735297166, 1e-12);
    EXPECT_NEAR(c.answer.calls, 72.9703807735297166, 1e-11);
    // The traffic found is the largest the 10 agents take, so the service level there sits on the
    // 0.8 target.
    EXPECT_NEAR(static_cast<double>(c.answer.at.serviceLevel), 0.8, 1e-13);
    const BatchAnswer b = AnswerQuestion(rows[2].question);
    const auto figures = AnswerFigures(BatchCommand::Traffic, kinds);
    // The Erlang B row has a value only for traffic; every queue figure reads NaN for it.
    EXPECT_NEAR(static_cast<double>(figures[0].of(b, b.answer.at)), 10.6327, 1e-4);
    for (std::size_t i = 1; i < figures.size(); ++i) {
        EXPECT_TRUE(std::isnan(static_cast<double>(figures[i].of(b, b.answer.at))))
            << figures[i].key;
    }
}

TEST(PlanningBatch, ATrafficRowTakesChannelsOrAgents) {
    std::vector<std::string> problems;
    // A traffic row with both agents and channels is a single fault, reported against agents.
    Rows(BatchCommand::Traffic, "agents,channels,hold,asa\n10,10,180,20\n", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("column agents"), std::string::npos) << problems[0];
    // Agents with no hold in the row or the batch is reported against hold. problems is replaced
    // by this call, not appended to.
    Rows(BatchCommand::Traffic, "agents,asa\n10,20\n", problems);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("column hold"), std::string::npos) << problems[0];
}

} // namespace
