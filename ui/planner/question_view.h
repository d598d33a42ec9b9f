// The planner's page for one question of a model (Erlang B, extended
// Erlang B, Erlang C, Erlang A, Engset): what to solve for, the traffic's
// unit and the model's inputs, answered at once as the planner types.
#pragma once

#include "planner_view.h"

#include "tavik/planning/question.h"

class QComboBox;
class QSpinBox;

class QuestionView : public PlannerView {
    Q_OBJECT
public:
    // around: the window's count of table rows either side of the answer.
    QuestionView(AnswerPane& answer, const QSpinBox& around, QWidget* parent = nullptr);

    // The model chosen in the window's model box: its goals, units and rows.
    void setModel(tavik::planning::Model model);
    tavik::planning::Model model() const { return model_; }

    void recompute() override;

private:
    void fillGoals();
    // The traffic units of the model: Erlang B also takes a carried traffic.
    void fillUnits();
    // The question the boxes ask, without the fields' values.
    tavik::planning::Question question() const;
    void showRelevantRows();
    // Reads the shown fields into q; marks every bad one and says why of
    // the first in the status line.
    bool readInputs(tavik::planning::Question& q);
    // The field an input is typed into under the current traffic unit.
    QString fieldOf(tavik::planning::Input input) const;
    void showAnswer(const tavik::planning::Question& q, const tavik::planning::Answer& a);
    // The answer's figures beside it, for a queue or for a group of lines.
    QStringList queueDetails(const tavik::planning::Question& q,
                             const tavik::planning::Answer& a) const;
    QStringList groupDetails(const tavik::planning::Question& q,
                             const tavik::planning::Answer& a) const;

    const QSpinBox& around_;
    QComboBox* goalBox = nullptr;
    QComboBox* unitBox = nullptr; // erlangs, calls, CCS or (Erlang B) carried traffic
    tavik::planning::Model model_ = tavik::planning::Model::ErlangB;
};
