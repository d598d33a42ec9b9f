/*
 * Maps integer indices to form choices, goals, traffic units and overflow methods, and lists the
 * rows, day fields and inputs that a model and goal call for. Index lookups go through At, which
 * clamps, so an index out of range still lands on an item. The lists built by GoalsOf and UnitsOf
 * set the order that GoalAt and UnitAt index into. DayMissing runs the day stager's own check and
 * reports only a missing answer time.
 */
#include "tavik/planning/planner_form.h"

#include "tavik/planning/day_stager.h"

#include <algorithm>
#include <iterator>

namespace tavik::planning {

namespace {

// Clamps the index into [0, size − 1]: with three items, index 7 gives item 2 and index −1 gives
// item 0.
template <class T> T At(const std::vector<T>& items, int index) {
    return items[static_cast<std::size_t>(
        std::clamp(index, 0, static_cast<int>(items.size()) - 1))];
}

} // namespace

FormChoice ChoiceAt(int index) {
    return At(std::vector<FormChoice>(std::begin(kFormChoices), std::end(kFormChoices)), index);
}

std::vector<Goal> GoalsOf(Model model) {
    if (IsQueue(model)) {
        return {Goal::Count, Goal::Figures, Goal::Traffic}; // the traffic last, as it came last
    }
    return {Goal::Count, Goal::Traffic, Goal::Figures};
}

Goal GoalAt(Model model, int index) {
    return At(GoalsOf(model), index);
}

std::vector<TrafficForm> UnitsOf(Model model) {
    std::vector<TrafficForm> units = {TrafficForm::Erlangs, TrafficForm::Calls, TrafficForm::Ccs};
    // Carried is offered only for Erlang B, so under the other models index 3 clamps to Ccs.
    if (model == Model::ErlangB) {
        units.push_back(TrafficForm::Carried);
    }
    return units;
}

TrafficForm UnitAt(Model model, int index) {
    return At(UnitsOf(model), index);
}

bool MayStayEmpty(Input input, Goal goal) {
    // A queue's figures are of a service level, whose answer time they need.
    return IsOptional(input) && !(input == Input::AnswerTime && goal == Goal::Figures);
}

QuestionRows RowsOf(Model model, Goal goal, TrafficForm form) {
    QuestionRows rows;
    rows.inputs = InputsOf(model, goal, form);
    for (const Input input : rows.inputs) {
        // The unit row is shown when any input is an amount of traffic in one of its forms.
        rows.unit = rows.unit || input == Input::Traffic || input == Input::Calls ||
                    input == Input::Ccs || input == Input::Carried;
    }
    rows.agents = IsQueue(model);
    return rows;
}

Goal OverflowGoalAt(int index) {
    // Not clamped: index 1 gives Count, and every other index gives Figures.
    return index == 1 ? Goal::Count : Goal::Figures;
}

Input OverflowFieldOf(Goal goal) {
    return goal == Goal::Count ? Input::Loss : Input::Channels;
}

OverflowMethod OverflowMethodAt(int index) {
    return At(std::vector<OverflowMethod>(std::begin(kOverflowMethods), std::end(kOverflowMethods)),
              index);
}

std::vector<DayField> DayFieldsOf(bool patience) {
    std::vector<DayField> fields = {
        {Input::Period, false},    {Input::AnswerTime, true},   {Input::ServiceLevel, true},
        {Input::Asa, true},        {Input::MaxOccupancy, true}, {Input::MaxAbandon, true},
        {Input::Shrinkage, false},
    };
    if (!patience) {
        // Without patience there is nothing for callers to abandon, so the abandon limit is
        // dropped.
        std::erase_if(fields, [](const DayField& f) { return f.input == Input::MaxAbandon; });
    }
    return fields;
}

std::optional<Input> DayMissing(const Question& base) {
    // The day's own rule, as the stager checks it before any file is read.
    try {
        CheckDayQuestion(DayQuestionOf(base));
    } catch (const DayError& e) {
        // Any other day rule is swallowed and gives no field, and an exception that is not a
        // DayError propagates.
        if (e.rule == DayRule::AnswerTimeNeeded) {
            return Input::AnswerTime;
        }
    }
    return std::nullopt;
}

} // namespace tavik::planning
