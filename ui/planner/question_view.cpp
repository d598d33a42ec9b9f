/*
 * Builds the planner page for one question: a goal box, a unit box and one field row per key in
 * kKeys. The visible rows follow the chosen model, goal and unit. setModel refills both boxes
 * before it picks rows, because showRelevantRows works from question(), which reads the boxes'
 * current indices. A change in either box picks the rows again and emits changed. recompute reads
 * the shown fields and solves, then either shows the answer or puts a message on the shared answer
 * pane.
 */
#include "question_view.h"

#include "answer_pane.h"
#include "planner_messages.h"
#include "tavik/extended.h"
#include "tavik/planning/planner_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

#include <algorithm>

namespace planning = tavik::planning;
using planning::Goal;
using planning::Input;
using planning::Model;
using planning::TrafficForm;

namespace {

// The fields in the form's order.
const char* const kKeys[] = {"traffic",    "calls",        "hold", "period",       "carried",
                             "carriedOn",  "channels",     "loss", "retry",        "sources",
                             "answerTime", "serviceLevel", "asa",  "maxOccupancy", "patience",
                             "maxAbandon", "shrinkage"};

} // namespace

QuestionView::QuestionView(AnswerPane& answer, const QSpinBox& around, QWidget* parent)
    : PlannerView(answer, parent), around_(around) {
    goalBox = new QComboBox;
    unitBox = new QComboBox;
    // Three units to start with; fillUnits adds the fourth, carried traffic, for a model that
    // offers four.
    unitBox->addItems({tr("爱尔兰"), tr("呼叫数"), tr("CCS")});
    addRow("goal", tr("求解(&S)"), goalBox, {}, tr("要求出的量"));
    addRow("unit", tr("话务单位(&U)"), unitBox, {},
           tr("话务量以爱尔兰、呼叫数与占用时长、或百秒呼 (CCS) 给出"));
    // Each key gets its row in kKeys' order, which is the order of the form.
    for (const char* key : kKeys) {
        addField(key);
    }
    connect(goalBox, &QComboBox::currentIndexChanged, this, [this] {
        showRelevantRows();
        emit changed();
    });
    connect(unitBox, &QComboBox::currentIndexChanged, this, [this] {
        showRelevantRows();
        emit changed();
    });
    fillGoals();
    showRelevantRows();
}

void QuestionView::setModel(Model model) {
    model_ = model;
    fillGoals();
    fillUnits();
    showRelevantRows();
}

void QuestionView::fillUnits() {
    const int units = static_cast<int>(planning::UnitsOf(model_).size());
    // The blocker keeps the added or removed item from firing currentIndexChanged and emitting
    // changed halfway through setModel, which picks the rows itself afterwards.
    const QSignalBlocker block(unitBox);
    // Only the carried-traffic item at the end comes or goes, so a unit chosen among the first
    // three stays chosen.
    if (units == 4 && unitBox->count() == 3) {
        unitBox->addItem(tr("承载话务量"));
    } else if (units == 3 && unitBox->count() == 4) {
        // The box is moved to erlangs before the shown item is removed, so the unit chosen
        // afterwards is always erlangs.
        if (unitBox->currentIndex() == 3) {
            unitBox->setCurrentIndex(0); // a carried traffic on show becomes erlangs
        }
        unitBox->removeItem(3);
    }
}

void QuestionView::fillGoals() {
    const QSignalBlocker block(goalBox);
    // The old position is kept and clamped, so a goal stays chosen when the new model still has it
    // there. For example, position 2 under a model with two goals becomes 1.
    const int previous = goalBox->currentIndex();
    goalBox->clear();
    // Items follow GoalsOf's order, which GoalAt relies on. A queue model names agents and service
    // figures; the others name channels and the loss rate.
    for (const Goal goal : planning::GoalsOf(model_)) {
        switch (goal) {
        case Goal::Count:
            goalBox->addItem(planning::IsQueue(model_) ? tr("座席数") : tr("信道数"));
            break;
        case Goal::Traffic:
            goalBox->addItem(tr("话务量"));
            break;
        case Goal::Figures:
            goalBox->addItem(planning::IsQueue(model_) ? tr("服务指标") : tr("呼损率"));
            break;
        }
    }
    goalBox->setCurrentIndex(std::clamp(previous, 0, goalBox->count() - 1));
}

planning::Question QuestionView::question() const {
    planning::Question q;
    q.model = model_;
    // Box positions are mapped back through the model's own goal and unit lists, since the boxes
    // were filled in the same order.
    q.goal = planning::GoalAt(model_, goalBox->currentIndex());
    q.traffic.form = planning::UnitAt(model_, unitBox->currentIndex());
    q.around = around_.value();
    q.chart = true;
    return q;
}

void QuestionView::showRelevantRows() {
    // question() reads only the boxes, so the rows can be picked before any field holds a value.
    const planning::Question q = question();
    const planning::QuestionRows shown = planning::RowsOf(q.model, q.goal, q.traffic.form);
    // Every row starts hidden, and only the inputs the rules list for this model, goal and unit
    // are switched on. The goal row is always shown.
    std::map<QString, bool> visible;
    for (const auto& [key, row] : rows_) {
        visible[key] = false;
    }
    for (const Input input : shown.inputs) {
        visible[fieldOf(input)] = true;
    }
    visible[QStringLiteral("unit")] = shown.unit;
    visible[QStringLiteral("goal")] = true;
    for (const auto& [key, on] : visible) {
        // Every key in visible must name a row, or at() throws std::out_of_range.
        rows_.at(key).setVisible(on);
    }
    const bool agents = shown.agents;
    rows_.at("channels").label->setText(agents ? tr("座席数(&N)") : tr("信道数(&N)"));
    rows_.at("hold").label->setText(agents ? tr("平均处理时长(&T)") : tr("平均时长(&T)"));
    // Agents are counted as people, channels as lines.
    rows_.at("channels").unit->setText(agents ? tr("名") : tr("条"));
    rows_.at("traffic").unit->setText(q.traffic.form == TrafficForm::Ccs ? tr("CCS") : tr("Erl"));
}

void QuestionView::recompute() {
    planning::Question q;
    // On bad input the last answer stays; readInputs has already marked the fields.
    if (!readInputs(q)) {
        return;
    }
    try {
        showAnswer(q, planning::Solve(q));
    } catch (const tavik::planner::DomainError& e) {
        tavik::ResetFloatingPoint();
        // An input the model refuses beside the others: the field is marked.
        markFields({{fieldOf(e.input()), true}});
        answer_.clear(PlannerMessages::Refusal(e));
    } catch (const tavik::planner::UnreachableTarget& e) {
        tavik::ResetFloatingPoint();
        answer_.clear(PlannerMessages::Shortfall(e));
    } catch (const tavik::Error&) {
        tavik::ResetFloatingPoint();
        answer_.clear(PlannerMessages::Failure());
    }
}
