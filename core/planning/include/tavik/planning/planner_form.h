// The planner form's rules, without a window: the views the form offers and
// what its model box chooses, the goals and traffic units of a model and what
// their box positions mean, which inputs a question shows and which of them
// may stay empty, and the same of the overflow and day forms. The window lays
// the boxes and fields out and words them; it decides none of this.
#pragma once

#include "tavik/planning/catalogue.h"
#include "tavik/planning/overflow.h"
#include "tavik/planning/question.h"

#include <cstddef>
#include <optional>
#include <vector>

namespace tavik::planning {

// The three pages of the form: one question of a model, overflow routing,
// or a day's intervals staffed from a file.
enum class FormView { Question, Overflow, Day };

// An entry of the model box: its view and, for a question, its model.
struct FormChoice {
    FormView view = FormView::Question;
    Model model = Model::ErlangB;
};

// The model box's entries in order: Erlang A beside Erlang C, the two queues
// a planner compares; overflow routing and the day plan last.
inline constexpr FormChoice kFormChoices[] = {
    {FormView::Question, Model::ErlangB}, {FormView::Question, Model::Retry},
    {FormView::Question, Model::ErlangC}, {FormView::Question, Model::ErlangA},
    {FormView::Question, Model::Engset},  {FormView::Overflow, Model::ErlangB},
    {FormView::Day, Model::ErlangC},
};

// The entry at a position of the model box; past either end, the nearest.
FormChoice ChoiceAt(int index);

// The goals a model's goal box offers, in order: a queue's agents, figures
// or traffic; a group's channels, traffic or loss.
std::vector<Goal> GoalsOf(Model model);
// The goal at a position of that box, the nearest past either end.
Goal GoalAt(Model model, int index);

// The traffic units a model's unit box offers, in order: erlangs, calls and
// CCS, and for Erlang B alone a carried traffic (the offered traffic follows
// from it through Erlang B only).
std::vector<TrafficForm> UnitsOf(Model model);
TrafficForm UnitAt(Model model, int index);

// Whether a question's field may stay empty: the inputs the catalogue has
// optional (the targets, the answer time when staffing).
bool MayStayEmpty(Input input, Goal goal);

// The rows a question shows: its inputs in the form's order, whether the
// traffic unit's box is shown (wherever a traffic is typed), and whether the
// count is of agents (people) rather than channels (lines).
struct QuestionRows {
    std::vector<Input> inputs;
    bool unit = false;
    bool agents = false;
};
QuestionRows RowsOf(Model model, Goal goal, TrafficForm form);

// The overflow form's goal box: the group's loss, or the group for a loss.
Goal OverflowGoalAt(int index);
// The one field beside the parcels the goal reads: the group's channels for
// its loss, the target loss for its channels.
Input OverflowFieldOf(Goal goal);
// The method at a position of the method box, in kOverflowMethods' order.
OverflowMethod OverflowMethodAt(int index);

// A field of the day form, in the form's order.
struct DayField {
    Input input;
    bool optional;
};
// The day's fields: its interval length, the targets and the shrinkage; the
// abandonment target only when the file's callers have a patience (only
// they hang up).
std::vector<DayField> DayFieldsOf(bool patience);
// The input a day's targets lack, if any: a service level needs the answer
// time it is measured against.
std::optional<Input> DayMissing(const Question& base);

} // namespace tavik::planning
