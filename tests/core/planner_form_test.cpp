// The planner form's rules as the window asks them: what each model box
// entry chooses, the goals and units at each box position, the rows a
// question shows, the overflow and day forms' fields.
#include "tavik/planning/planner_form.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace {

using namespace tavik::planning;
using I = Input;

// ChoiceAt maps a box index to a view and, for questions, a model. The cases show that an index
// below the range (-1) gives the first entry, Erlang B's question. One past the end (7) gives the
// same Day view as the last entry (6), so a stray index never leaves the form without a choice.
TEST(PlannerForm, TheModelBoxChoosesAViewAndAModel) {
    const struct {
        int index;
        FormView view;
        Model model; // for a question
    } cases[] = {
        {-1, FormView::Question, Model::ErlangB}, {0, FormView::Question, Model::ErlangB},
        {1, FormView::Question, Model::Retry},    {2, FormView::Question, Model::ErlangC},
        {3, FormView::Question, Model::ErlangA},  {4, FormView::Question, Model::Engset},
        {5, FormView::Overflow, Model::ErlangB},  {6, FormView::Day, Model::ErlangC},
        {7, FormView::Day, Model::ErlangC},
    };
    for (const auto& c : cases) {
        const FormChoice choice = ChoiceAt(c.index);
        EXPECT_EQ(choice.view, c.view) << c.index;
        // Only question views carry a model worth checking. The models listed for the Overflow and
        // Day rows are never compared, so changing them asserts nothing.
        if (c.view == FormView::Question) {
            EXPECT_EQ(choice.model, c.model) << c.index;
        }
    }
}

// The same index means a different goal by model. Erlang B lists Count, Traffic, Figures, while
// Erlang C and A list Count, Figures, Traffic, and the Engset and Retry cases agree with B's
// order. Index 3, past the end, keeps the last goal, and -1 keeps the first.
TEST(PlannerForm, AGoalIndexMeansTheModelsGoal) {
    const struct {
        Model model;
        int index;
        Goal goal;
    } cases[] = {
        {Model::ErlangB, 0, Goal::Count},   {Model::ErlangB, 1, Goal::Traffic},
        {Model::ErlangB, 2, Goal::Figures}, {Model::ErlangB, 3, Goal::Figures},
        {Model::Engset, 1, Goal::Traffic},  {Model::Retry, 2, Goal::Figures},
        {Model::ErlangC, 0, Goal::Count},   {Model::ErlangC, 1, Goal::Figures},
        {Model::ErlangA, 1, Goal::Figures}, {Model::ErlangA, 2, Goal::Traffic},
        {Model::ErlangC, 2, Goal::Traffic}, {Model::ErlangC, 3, Goal::Traffic},
        {Model::ErlangC, -1, Goal::Count},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GoalAt(c.model, c.index), c.goal)
            << static_cast<int>(c.model) << " at " << c.index;
    }
    // Three goals per list is why index 3 above clamps to the third.
    EXPECT_EQ(GoalsOf(Model::ErlangC).size(), 3U);
    EXPECT_EQ(GoalsOf(Model::Engset).size(), 3U);
}

// Erlang B's unit list has a fourth entry, Carried, and every other model's list here has three.
// So index 3 for Retry or Engset, and 9 for Erlang A, all fall back to their last unit, CCS.
TEST(PlannerForm, ErlangBAloneTakesACarriedTraffic) {
    const struct {
        Model model;
        int index;
        TrafficForm unit;
        std::size_t units;
    } cases[] = {
        {Model::ErlangB, 0, TrafficForm::Erlangs, 4}, {Model::ErlangB, 1, TrafficForm::Calls, 4},
        {Model::ErlangB, 2, TrafficForm::Ccs, 4},     {Model::ErlangB, 3, TrafficForm::Carried, 4},
        {Model::Retry, 3, TrafficForm::Ccs, 3},       {Model::ErlangC, 1, TrafficForm::Calls, 3},
        {Model::Engset, 3, TrafficForm::Ccs, 3},      {Model::ErlangA, 9, TrafficForm::Ccs, 3},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(UnitAt(c.model, c.index), c.unit)
            << static_cast<int>(c.model) << " at " << c.index;
        EXPECT_EQ(UnitsOf(c.model).size(), c.units) << static_cast<int>(c.model);
    }
}

// Targets may stay empty when staffing (Goal::Count). The measured inputs in the second list must
// be filled under Count and under Figures alike.
TEST(PlannerForm, TheOptionalFieldsAreTheTargets) {
    for (const Input input : {I::ServiceLevel, I::Asa, I::MaxOccupancy, I::MaxAbandon}) {
        EXPECT_TRUE(MayStayEmpty(input, Goal::Count)) << static_cast<int>(input);
    }
    for (const Input input : {I::Traffic, I::Channels, I::Agents, I::Loss, I::Shrinkage,
                              I::Patience, I::Calls, I::Period, I::Retry}) {
        EXPECT_FALSE(MayStayEmpty(input, Goal::Count)) << static_cast<int>(input);
        EXPECT_FALSE(MayStayEmpty(input, Goal::Figures)) << static_cast<int>(input);
    }
    // Staffing for an ASA or an occupancy needs no answer time; the figures
    // of agents are of a service level, which does.
    EXPECT_TRUE(MayStayEmpty(I::AnswerTime, Goal::Count));
    EXPECT_FALSE(MayStayEmpty(I::AnswerTime, Goal::Figures));
}

// RowsOf turns a model, goal and unit into the rows the window shows. The result is compared as a
// whole vector, so both the set and the order of inputs are fixed. Asking for traffic hides the
// unit box, the Calls unit spreads the traffic over Calls, HoldingTime and Period, and the Carried
// unit asks Carried and CarriedOn. In these cases only the queue models (C and A) set the agents
// flag and ask HandlingTime, AnswerTime and Shrinkage.
TEST(PlannerForm, TheRowsAQuestionShows) {
    const struct {
        const char* name;
        Model model;
        Goal goal;
        TrafficForm unit;
        std::vector<Input> inputs;
        bool unitBox, agents;
    } cases[] = {
        {"B channels",
         Model::ErlangB,
         Goal::Count,
         TrafficForm::Erlangs,
         {I::Traffic, I::Loss},
         true,
         false},
        {"B traffic",
         Model::ErlangB,
         Goal::Traffic,
         TrafficForm::Erlangs,
         {I::Channels, I::Loss},
         false,
         false},
        {"B loss of calls",
         Model::ErlangB,
         Goal::Figures,
         TrafficForm::Calls,
         {I::Calls, I::HoldingTime, I::Period, I::Channels},
         true,
         false},
        {"B carried",
         Model::ErlangB,
         Goal::Count,
         TrafficForm::Carried,
         {I::Carried, I::CarriedOn, I::Loss},
         true,
         false},
        {"retry traffic",
         Model::Retry,
         Goal::Traffic,
         TrafficForm::Ccs,
         {I::Channels, I::Loss, I::Retry},
         false,
         false},
        {"C agents",
         Model::ErlangC,
         Goal::Count,
         TrafficForm::Erlangs,
         {I::Traffic, I::HandlingTime, I::AnswerTime, I::ServiceLevel, I::Asa, I::MaxOccupancy,
          I::Shrinkage},
         true,
         true},
        {"A figures in CCS",
         Model::ErlangA,
         Goal::Figures,
         TrafficForm::Ccs,
         {I::Ccs, I::HandlingTime, I::Patience, I::Agents, I::AnswerTime, I::Shrinkage},
         true,
         true},
    };
    for (const auto& c : cases) {
        const QuestionRows rows = RowsOf(c.model, c.goal, c.unit);
        EXPECT_EQ(rows.inputs, c.inputs) << c.name;
        EXPECT_EQ(rows.unit, c.unitBox) << c.name;
        EXPECT_EQ(rows.agents, c.agents) << c.name;
    }
}

// The overflow form has two goals and reads exactly one field for each: figures from a channel
// count, and a channel count from a loss target. Method indices clamp like the model box: -1 gives
// the first method, and 4, one past Exact, gives Exact.
TEST(PlannerForm, TheOverflowFormReadsOneFieldForItsGoal) {
    EXPECT_EQ(OverflowGoalAt(0), Goal::Figures);
    EXPECT_EQ(OverflowGoalAt(1), Goal::Count);
    EXPECT_EQ(OverflowFieldOf(Goal::Figures), I::Channels);
    EXPECT_EQ(OverflowFieldOf(Goal::Count), I::Loss);
    const struct {
        int index;
        OverflowMethod method;
    } methods[] = {
        {-1, OverflowMethod::EquivalentRandom},
        {0, OverflowMethod::EquivalentRandom},
        {1, OverflowMethod::Rapp},
        {2, OverflowMethod::Hayward},
        {3, OverflowMethod::Exact},
        {4, OverflowMethod::Exact},
    };
    for (const auto& m : methods) {
        EXPECT_EQ(OverflowMethodAt(m.index), m.method) << m.index;
    }
}

TEST(PlannerForm, TheDayAsksAbandonmentOnlyOfPatientCallers) {
    // Flattens each DayField to an (input, optional) pair so that whole lists, order included,
    // compare with EXPECT_EQ.
    const auto inputs = [](bool patience) {
        std::vector<std::pair<Input, bool>> all;
        for (const DayField& f : DayFieldsOf(patience)) {
            all.emplace_back(f.input, f.optional);
        }
        return all;
    };
    // Only Period and Shrinkage must be filled; every target, and the answer time, may stay empty.
    const std::vector<std::pair<Input, bool>> patient = {
        {I::Period, false},      {I::AnswerTime, true}, {I::ServiceLevel, true}, {I::Asa, true},
        {I::MaxOccupancy, true}, {I::MaxAbandon, true}, {I::Shrinkage, false},
    };
    EXPECT_EQ(inputs(true), patient);
    std::vector<std::pair<Input, bool>> impatient = patient;
    // Index 5 is MaxAbandon. Erasing it from the patient list must give the impatient one, so
    // dropping abandonment keeps the other fields in their order.
    impatient.erase(impatient.begin() + 5);
    EXPECT_EQ(inputs(false), impatient);
}

// DayMissing names the input a day's question still needs, or none. A service level needs an
// answer time even when an ASA target is also given. An ASA alone needs none, and a question with
// no target at all passes this check too.
TEST(PlannerForm, ADaysServiceLevelNeedsAnAnswerTime) {
    const struct {
        const char* name;
        std::optional<double> serviceLevel, asa;
        bool answerTime;
        std::optional<Input> missing;
    } cases[] = {
        {"level and time", 0.8, std::nullopt, true, std::nullopt},
        {"level without time", 0.8, std::nullopt, false, I::AnswerTime},
        {"level and ASA without time", 0.8, 10.0, false, I::AnswerTime},
        {"ASA without time", std::nullopt, 10.0, false, std::nullopt},
        {"no target, no time", std::nullopt, std::nullopt, false, std::nullopt},
    };
    for (const auto& c : cases) {
        Question base;
        base.model = Model::ErlangC;
        base.serviceLevel = c.serviceLevel;
        base.asa = c.asa;
        if (c.answerTime) {
            // Left unset in the other cases, so a fresh Question's answer time decides them.
            base.answerTime = 20;
        }
        EXPECT_EQ(DayMissing(base), c.missing) << c.name;
    }
}

} // namespace
