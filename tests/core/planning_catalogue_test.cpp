// The catalogue of inputs and the one grammar of numbers: every front end
// names an input and reads its number through these, so a wrong entry or a
// second reading would show here first.
#include "tavik/planning/batch_reader.h"
#include "tavik/planning/catalogue.h"
#include "tavik/planning/number_text.h"
#include "tavik/planning/question.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

namespace {

using namespace tavik::planning;

// ReadNumber trims surrounding blanks and takes a sign, a bare leading or trailing point, and an
// exponent. Results beyond double's range are TooLarge whatever the sign. Ones below it round to
// zero or a subnormal: 2e-324 is under half the smallest subnormal and gives 0. Only counts read
// hexadecimal, with 0x, $ or x before the digits and a sign before the prefix, never after it.
// 0x10000000000000000, which is 2^64, is too large. The mark picks the decimal point and refuses
// the other.
TEST(PlanningNumberText, TheOneGrammar) {
    // A zero mantissa stays zero under any exponent (0e99999). A long mantissa carries its digits
    // into the exponent, so forty digits with e290 is about 1e329 and too large.
    const struct {
        const char* text;
        bool count;
        char mark;
        double expected; // NAN: refused with fault
        NumberFault fault;
    } cases[] = {
        {"10", false, '.', 10, {}},
        {" 10\t", false, '.', 10, {}},
        {"1.5e1", false, '.', 15, {}},
        {".5", false, '.', 0.5, {}},
        {"5.", false, '.', 5, {}},
        {"+3", false, '.', 3, {}},
        {"-2", false, '.', -2, {}},
        {"0.1", false, '.', 0.1, {}},
        {"930.3251268641962", false, '.', 930.3251268641962, {}},
        {"1e-400", false, '.', 0, {}},
        {"0e99999", false, '.', 0, {}},
        {"1e309", false, '.', NAN, NumberFault::TooLarge},
        {"-1e309", false, '.', NAN, NumberFault::TooLarge},
        {"1e5000", false, '.', NAN, NumberFault::TooLarge},
        {"1000000000000000000000000000000000000000e290", false, '.', NAN, NumberFault::TooLarge},
        {"0.000000000000000000001e-300", false, '.', 1e-321, {}},
        {"4.9e-324", false, '.', 4.9e-324, {}},
        {"2e-324", false, '.', 0, {}},
        {"1e", false, '.', NAN, NumberFault::NotANumber},
        {".", false, '.', NAN, NumberFault::NotANumber},
        {"", false, '.', NAN, NumberFault::NotANumber},
        {"  ", false, '.', NAN, NumberFault::NotANumber},
        {"1..2", false, '.', NAN, NumberFault::NotANumber},
        {"1 0", false, '.', NAN, NumberFault::NotANumber},
        {"5%", false, '.', NAN, NumberFault::NotANumber},
        {"inf", false, '.', NAN, NumberFault::NotANumber},
        {"nan", false, '.', NAN, NumberFault::NotANumber},
        {"0x10", false, '.', NAN, NumberFault::NotANumber},
        {"0x10", true, '.', 16, {}},
        {"$F", true, '.', 15, {}},
        {"x1F", true, '.', 31, {}},
        {"-0x5", true, '.', -5, {}},
        {"0xFFFFFFFF", true, '.', 4294967295.0, {}},
        {"0x10000000000000000", true, '.', NAN, NumberFault::TooLarge},
        {"0x", true, '.', NAN, NumberFault::NotANumber},
        {"$-5", true, '.', NAN, NumberFault::NotANumber},
        {"0x1G", true, '.', NAN, NumberFault::NotANumber},
        {"12", true, '.', 12, {}},
        {"1,5", false, ',', 1.5, {}},
        {"1,5", false, '.', NAN, NumberFault::NotANumber},
        {"1.5", false, ',', NAN, NumberFault::NotANumber},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("'") + c.text + "'");
        // Refused cases are picked by isnan on the expected value. The thrown error must carry
        // both the fault and the text exactly as given, blanks included.
        if (tavik::planner::isnan(c.expected)) {
            try {
                ReadNumber(c.text, c.count, c.mark);
                ADD_FAILURE() << "taken";
            } catch (const NumberError& e) {
                EXPECT_EQ(e.fault(), c.fault);
                EXPECT_EQ(e.text(), c.text);
            }
        } else {
            // Compared exactly: the reader must round to the same double the literal does, as
            // 930.3251268641962 checks.
            EXPECT_EQ(ReadNumber(c.text, c.count, c.mark), c.expected);
        }
    }
}

// what() puts the refused text in quotes before the sentence, and the batch faults above show
// these same sentences after their column.
TEST(PlanningNumberText, SaysWhatItRefused) {
    try {
        ReadNumber("1e309", false);
        FAIL();
    } catch (const NumberError& e) {
        EXPECT_STREQ(e.what(), "'1e309' is too large");
    }
    try {
        ReadNumber("ten", false);
        FAIL();
    } catch (const NumberError& e) {
        EXPECT_STREQ(e.what(), "'ten' is not a valid floating point value");
    }
}

// Each input is named by the field a planner gives it in; the derived
// inputs by the field a planner would change.
TEST(PlanningCatalogue, TheFieldOfEachInput) {
    // Input::Traffic is named by whichever traffic field it is given in, so one input maps to
    // --traffic, --calls or --users. HandlingTime and HoldingTime share --hold, Agents shows in
    // the window as channels, and CarriedOn is given with --channels. Of these inputs only the
    // five targets are optional; Shrinkage and Patience are not.
    const struct {
        Input input;
        Field traffic;
        const char* option;
        const char* window;
        bool optional;
    } cases[] = {
        {Input::Traffic, Field::Traffic, "--traffic", "traffic", false},
        {Input::Traffic, Field::Calls, "--calls", "traffic", false},
        {Input::Traffic, Field::Users, "--users", "traffic", false},
        {Input::Ccs, Field::Traffic, "--ccs", "traffic", false},
        {Input::OfferedWithRetries, Field::Traffic, "--retry", "retry", false},
        {Input::HandlingTime, Field::Traffic, "--hold", "hold", false},
        {Input::HoldingTime, Field::Traffic, "--hold", "hold", false},
        {Input::Agents, Field::Traffic, "--agents", "channels", false},
        {Input::CarriedOn, Field::Traffic, "--channels", "carriedOn", false},
        {Input::AbandonedShare, Field::Traffic, "--abandoned", "", false},
        {Input::MeanWait, Field::Traffic, "--mean-wait", "", false},
        {Input::OverflowMean, Field::Traffic, "--mean", "", false},
        {Input::OverflowVariance, Field::Traffic, "--variance", "", false},
        {Input::OverflowMethod, Field::Traffic, "--method", "", false},
        {Input::AnswerTime, Field::Traffic, "--answer-time", "answerTime", true},
        {Input::ServiceLevel, Field::Traffic, "--service-level", "serviceLevel", true},
        {Input::Asa, Field::Traffic, "--asa", "asa", true},
        {Input::MaxOccupancy, Field::Traffic, "--max-occupancy", "maxOccupancy", true},
        {Input::MaxAbandon, Field::Traffic, "--max-abandon", "maxAbandon", true},
        {Input::Shrinkage, Field::Traffic, "--shrinkage", "shrinkage", false},
        {Input::Patience, Field::Traffic, "--patience", "patience", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        EXPECT_EQ(OptionName(FieldOf(c.input, c.traffic)), c.option);
        EXPECT_EQ(EntryOf(c.input).window, c.window);
        EXPECT_EQ(IsOptional(c.input), c.optional);
    }
}

TEST(PlanningCatalogue, ColumnsByTheirNames) {
    // FieldNamed ignores case and treats '_', ' ' and '-' alike. A name no field has, such as
    // 'erlangs', gives nullopt.
    EXPECT_EQ(FieldNamed("Per_User"), Field::PerUser);
    EXPECT_EQ(FieldNamed("answer time"), Field::AnswerTime);
    EXPECT_EQ(FieldNamed("MAX-OCCUPANCY"), Field::MaxOccupancy);
    EXPECT_EQ(FieldNamed("overflow_channels"), Field::OverflowChannels);
    EXPECT_EQ(FieldNamed("erlangs"), std::nullopt);
    // Counts may be hexadecimal, nothing else.
    for (Field f : {Field::Channels, Field::Agents, Field::Sources, Field::Users, Field::Calls}) {
        EXPECT_TRUE(EntryOf(f).count) << FieldName(f);
    }
    for (Field f : {Field::Traffic, Field::Loss, Field::Hold, Field::Period, Field::Patience}) {
        EXPECT_FALSE(EntryOf(f).count) << FieldName(f);
    }
}

// A cell reads as an option does: hexadecimal counts, too large past
// double's range, and a row with a cell too many is the row's fault.
TEST(PlanningCatalogue, CellsReadAsOptions) {
    std::istringstream in("channels,traffic\n0x0F,10\n5,1e309\n5,3,4\n");
    BatchReader reader(in, "b.csv", BatchCommand::Blocking, {});
    BatchRow row;
    ASSERT_TRUE(reader.Next(row));
    EXPECT_EQ(ValueAt(row.values, Field::Channels), 15);
    // The second Next returns false: neither faulty row is handed out, yet both faults are
    // recorded, in line order.
    EXPECT_FALSE(reader.Next(row));
    const std::vector<std::string> expected = {
        "b.csv:3: column traffic: '1e309' is too large",
        "b.csv:4: 3 cells for a header of 2 (a decimal comma needs ';' between cells)"};
    EXPECT_EQ(reader.Problems(), expected);
}

} // namespace

namespace {

// A question without an answer time has no service level anywhere: not at
// its answer, not in its rows, not as a curve; its other figures stand.
TEST(PlanningQueues, NoAnswerTimeNoServiceLevel) {
    // An ASA of 20 s is the only target, so Check accepts the question with no answer time. around
    // = 2 gives the five rows checked below, and chart asks for curves.
    for (const Model model : {Model::ErlangC, Model::ErlangA}) {
        SCOPED_TRACE(model == Model::ErlangC ? "Erlang C" : "Erlang A");
        Question q;
        q.model = model;
        q.goal = Goal::Count;
        q.traffic.erlangs = 10;
        q.handlingTime = 180;
        q.asa = 20;
        q.around = 2;
        q.chart = true;
        EXPECT_TRUE(Check(q).empty());
        const Answer a = Solve(q);
        EXPECT_TRUE(tavik::planner::isnan(a.at.serviceLevel));
        EXPECT_TRUE(tavik::planner::isnan(a.at.serviceLevelAnswered));
        // The staffing still meets its ASA target; only the service level, which needs an answer
        // time, is absent.
        EXPECT_LE(a.at.asa, 20);
        ASSERT_EQ(a.rows.size(), 5u);
        for (const Figures& f : a.rows) {
            EXPECT_TRUE(tavik::planner::isnan(f.serviceLevel)) << f.count;
            EXPECT_FALSE(tavik::planner::isnan(f.asa)) << f.count;
        }
        for (const Curve& c : a.chart.curves) {
            EXPECT_NE(c.kind, Curve::Kind::ServiceLevel);
        }
        q.answerTime = 20;
        // Setting the answer time on the same question brings the service level back.
        EXPECT_FALSE(tavik::planner::isnan(Solve(q).at.serviceLevel));
    }
}

} // namespace

namespace {

// Each input reads and writes its own place in the question; inputs a
// question does not hold read as none and are not written.
TEST(PlanningQuestion, EachInputHasItsPlace) {
    // A fresh Question holds no answer time, service level or per-user value, so each reads as
    // NaN.
    Question q;
    EXPECT_TRUE(tavik::planner::isnan(ValueOf(q, Input::AnswerTime)));
    EXPECT_TRUE(tavik::planner::isnan(ValueOf(q, Input::ServiceLevel)));
    EXPECT_TRUE(tavik::planner::isnan(ValueOf(q, Input::PerUser)));
    // Agents writes the channel count, which Channels later reads back as 12.
    SetValue(q, Input::Agents, 12);
    SetValue(q, Input::AnswerTime, 15);
    SetValue(q, Input::HandlingTime, 240);
    SetValue(q, Input::HoldingTime, 120);
    SetValue(q, Input::PerUser, 0.1);
    SetValue(q, Input::CarriedOn, 9);
    SetValue(q, Input::OverflowMean, 3);
    EXPECT_EQ(q.channels, 12);
    EXPECT_EQ(q.answerTime, 15);
    EXPECT_EQ(q.handlingTime, 240);
    EXPECT_EQ(q.traffic.hold, 120);
    EXPECT_EQ(q.perUser, 0.1); // the users a traffic carries, not a form of it
    EXPECT_EQ(q.traffic.perUser, 0);
    EXPECT_EQ(q.traffic.carriedOn, 9);
    EXPECT_EQ(q.traffic.carried, 0);
    // OverflowMean has no place in a Question: SetValue ignored it, and ValueOf gives NaN.
    EXPECT_TRUE(tavik::planner::isnan(ValueOf(q, Input::OverflowMean)));
    // With a Users traffic, PerUser writes the traffic's own per-user value, and ValueOf reads it
    // from there.
    q.traffic.form = TrafficForm::Users;
    SetValue(q, Input::PerUser, 0.2);
    EXPECT_EQ(q.traffic.perUser, 0.2);
    EXPECT_EQ(ValueOf(q, Input::PerUser), 0.2);
    EXPECT_EQ(ValueOf(q, Input::Channels), 12);
}

} // namespace
