// A question's answer as the page shows it: the value in large type, the
// figures at it beside, the sensitivity table and the chart.
#include "answer_pane.h"
#include "planner_chart.h"
#include "planner_messages.h"
#include "planner_table.h"
#include "question_view.h"

#include <cmath>

namespace planning = tavik::planning;
using planning::Goal;
using planning::Model;
using planning::TrafficForm;

namespace {

// Six significant digits in 'g' form, for probabilities and rates whose size varies widely.
QString G(planning::Real v) {
    return PlannerMessages::Number(static_cast<double>(v), 'g', 6);
}

} // namespace

// The figures every queue model shares, in the order they are shown; Erlang A's abandonment rate,
// answered-call service level, mean wait over all calls and queue length are slotted in beside
// their neighbours.
QStringList QuestionView::queueDetails(const planning::Question& q,
                                       const planning::Answer& a) const {
    const auto& f = a.at;
    QStringList extra;
    const bool abandon = q.model == Model::ErlangA;
    extra << tr("等待概率 %1").arg(G(f.blocking));
    if (abandon) {
        extra << tr("放弃率 %1").arg(G(f.abandon));
    }
    extra << tr("服务水平 %1").arg(G(f.serviceLevel));
    if (abandon) {
        extra << tr("接通呼叫的服务水平 %1").arg(G(f.serviceLevelAnswered));
    }
    extra
        << tr("平均应答时间 %1 s").arg(PlannerMessages::Number(static_cast<double>(f.asa), 'f', 2));
    if (abandon) {
        extra << tr("全部呼叫的平均等待 %1 s")
                     .arg(PlannerMessages::Number(static_cast<double>(f.meanWait), 'f', 2))
              << tr("平均队长 %1").arg(G(f.queueLength));
    }
    extra << tr("占用率 %1").arg(PlannerMessages::Number(f.occupancy, 'g', 6))
          << tr("排班 %1 人").arg(static_cast<qlonglong>(f.scheduled));
    return extra;
}

QStringList QuestionView::groupDetails(const planning::Question& q,
                                       const planning::Answer& a) const {
    const auto& f = a.at;
    QStringList extra;
    const QString what = q.model == Model::Engset ? tr("呼叫阻塞率") : tr("呼损率");
    // The unrounded count is shown only for a Count goal and only when it is finite, so no inf or
    // nan reaches the page.
    if (q.goal == Goal::Count && std::isfinite(a.fractional)) {
        extra << tr("精确解 %1 条").arg(PlannerMessages::Number(a.fractional, 'f', 4));
    }
    extra << tr("%1 %2").arg(what, G(f.blocking));
    if (q.model == Model::Retry) {
        extra << tr("含重试的总话务量 %1 Erl").arg(PlannerMessages::Number(f.offered, 'f', 4))
              << tr("损失话务量 %1 Erl")
                     .arg(PlannerMessages::Number(static_cast<double>(f.lost), 'f', 4));
    }
    if (q.model == Model::Engset) {
        extra << tr("时间阻塞率 %1").arg(G(f.timeCongestion));
    }
    // When traffic is not the goal it was typed in; the answer's traffic is shown, called offered
    // traffic when the input was carried traffic.
    if (q.goal != Goal::Traffic) {
        const QString offered = PlannerMessages::Number(a.traffic, 'f', 4);
        // From a carried traffic, the offered traffic it implies.
        extra << (q.traffic.form == TrafficForm::Carried ? tr("提供话务量 %1 Erl").arg(offered)
                                                         : tr("话务量 %1 Erl").arg(offered));
    }
    return extra;
}

void QuestionView::showAnswer(const planning::Question& q, const planning::Answer& a) {
    QString result;
    QStringList extra;
    // A queue asked for traffic: the answer in Erlangs, then the calls it comes to per the
    // question's period, then the queue's figures.
    if (planning::IsQueue(q.model) && q.goal == Goal::Traffic) {
        // The largest traffic the agents take, then the calls it is and the
        // figures there.
        result = tr("%1 Erl").arg(PlannerMessages::Number(a.value, 'f', 4));
        extra << tr("每 %1 s %2 次呼叫")
                     .arg(PlannerMessages::Number(q.traffic.period, 'g', 6),
                          PlannerMessages::Number(a.calls, 'f', 4));
        extra += queueDetails(q, a);
    } else if (planning::IsQueue(q.model)) {
        // For a queue, any goal but Count or Traffic shows the service level at the answer rather
        // than a.value.
        result = q.goal == Goal::Count ? tr("%1 名座席").arg(static_cast<qlonglong>(a.value))
                                       : tr("服务水平 %1").arg(G(a.at.serviceLevel));
        extra = queueDetails(q, a);
    } else {
        const QString what = q.model == Model::Engset ? tr("呼叫阻塞率") : tr("呼损率");
        // Loss models: the goal picks the unit, a whole number of channels for Count, Erlangs to
        // four places for Traffic, and the blocking figure for Figures.
        switch (q.goal) {
        case Goal::Count:
            result = tr("%1 条信道").arg(static_cast<qlonglong>(a.value));
            break;
        case Goal::Traffic:
            result = tr("%1 Erl").arg(PlannerMessages::Number(a.value, 'f', 4));
            break;
        case Goal::Figures:
            result = tr("%1 %2").arg(what, PlannerMessages::Number(a.value, 'g', 6));
            break;
        }
        extra = groupDetails(q, a);
    }
    // All detail figures share one line, joined by the full-width semicolon.
    QString details = extra.join(tr("；"));
    // What Erlang C, which has nobody hang up, would staff for the same
    // targets: on a line of its own, so that the figures read as Erlang A's.
    if (q.model == Model::ErlangA && std::isfinite(a.erlangC)) {
        details.prepend(tr("Erlang C 需要 %1 名座席").arg(static_cast<qlonglong>(a.erlangC)) +
                        QLatin1Char('\n'));
    }
    // The text, the sensitivity table, its highlighted answer row and the chart all take this one
    // answer, so each recompute updates all four together.
    answer_.show(result, details);
    answer_.sensitivity()->setAnswer(q.model, a);
    answer_.pointAt(a.answerRow);
    answer_.chart()->show(q.model, a.chart);
}
