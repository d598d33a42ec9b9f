// The day plan's chart: each queue's calls (left axis) and the agents
// scheduled for them (right axis) over the day's intervals, a queue's two
// lines in one hue, the agents dashed.
#include "planner_axes.h"
#include "planner_chart.h"

#include <QCategoryAxis>
#include <QLineSeries>
#include <QLocale>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <unordered_map>

namespace planning = tavik::planning;

namespace {

QColor QueueHue(std::size_t queue) {
    static const QColor hues[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                  QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
                                  QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b)};
    return hues[queue % std::size(hues)];
}

// About this many interval names along the axis.
constexpr std::size_t kLabels = 12;

// The day's lines: each queue's calls and agents, the intervals' names in
// the order the file first has them, and the highest of each line.
struct DayLines {
    std::vector<std::string> names;
    std::vector<std::pair<QLineSeries*, QLineSeries*>> lines; // calls, agents
    double calls = 0, agents = 0;
};

// The two lines of a queue, the queue's index-th, in its hue.
std::pair<QLineSeries*, QLineSeries*> QueueLines(const QString& name, bool named,
                                                 std::size_t index) {
    auto* callSeries = new QLineSeries;
    auto* agentSeries = new QLineSeries;
    callSeries->setName(named ? PlannerChart::tr("%1 呼叫数").arg(name)
                              : PlannerChart::tr("呼叫数"));
    agentSeries->setName(named ? PlannerChart::tr("%1 排班座席").arg(name)
                               : PlannerChart::tr("排班座席"));
    QPen pen = callSeries->pen();
    pen.setColor(QueueHue(index));
    pen.setWidthF(1.5);
    callSeries->setPen(pen);
    // The agents darker and dashed: told apart in the legend too.
    pen.setColor(QueueHue(index).darker(150));
    pen.setStyle(Qt::DashLine);
    pen.setWidthF(2);
    agentSeries->setPen(pen);
    return {callSeries, agentSeries};
}

DayLines LinesOf(const planning::DayPlan& plan) {
    DayLines d;
    // Each interval's place along the day, in the order the file first has it.
    std::unordered_map<std::string, std::size_t> at;
    std::unordered_map<std::string, std::size_t> queueOf;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const planning::Interval& row = plan.rows[i];
        const auto [place, added] = at.try_emplace(row.name, d.names.size());
        if (added) {
            d.names.push_back(row.name);
        }
        const auto [queue, fresh] = queueOf.try_emplace(row.queue, d.lines.size());
        if (fresh) {
            d.lines.push_back(
                QueueLines(QString::fromStdString(row.queue), plan.columns.queue, d.lines.size()));
        }
        const double x = static_cast<double>(place->second);
        const double scheduled = plan.staffed[i].figures.scheduled;
        d.lines[queue->second].first->append(x, row.calls);
        d.lines[queue->second].second->append(x, scheduled);
        d.calls = std::max(d.calls, row.calls);
        d.agents = std::max(d.agents, scheduled);
    }
    return d;
}

// The intervals along the bottom, about kLabels of them named.
QCategoryAxis* IntervalAxis(const std::vector<std::string>& names) {
    auto* x = new QCategoryAxis;
    x->setTitleText(PlannerChart::tr("区间"));
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const std::size_t step = std::max<std::size_t>(1, (names.size() + kLabels - 1) / kLabels);
    for (std::size_t i = 0; i < names.size(); i += step) {
        x->append(QString::fromStdString(names[i]), static_cast<double>(i));
    }
    x->setRange(0, static_cast<double>(names.size() - 1));
    return x;
}

} // namespace

void PlannerChart::showDay(const planning::DayPlan& plan) {
    clear();
    QChart* c = chart();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    c->setLocale(locale);
    const DayLines d = LinesOf(plan);
    if (d.names.empty()) {
        return;
    }
    QCategoryAxis* x = IntervalAxis(d.names);
    c->addAxis(x, Qt::AlignBottom);
    auto* left = new QValueAxis;
    left->setTitleText(tr("呼叫数"));
    c->addAxis(left, Qt::AlignLeft);
    auto* right = new QValueAxis;
    right->setTitleText(tr("排班座席数"));
    c->addAxis(right, Qt::AlignRight);
    for (const auto& [callSeries, agentSeries] : d.lines) {
        c->addSeries(callSeries);
        callSeries->attachAxis(x);
        callSeries->attachAxis(left);
        c->addSeries(agentSeries);
        agentSeries->attachAxis(x);
        agentSeries->attachAxis(right);
    }
    placeLegend();
    planner_axes::SetLinear(left, 0, std::max(d.calls, 1.0));
    planner_axes::SetLinear(right, 0, std::max(d.agents, 1.0));
}
