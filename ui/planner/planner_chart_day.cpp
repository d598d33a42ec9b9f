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

} // namespace

void PlannerChart::showDay(const planning::DayPlan& plan) {
    clear();
    QChart* c = chart();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    c->setLocale(locale);
    // Each interval's place along the day, in the order the file first has it.
    std::unordered_map<std::string, std::size_t> at;
    std::vector<std::string> names;
    std::unordered_map<std::string, std::size_t> queueOf;
    std::vector<std::pair<QLineSeries*, QLineSeries*>> lines; // calls, agents
    double calls = 0, agents = 0;
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const planning::Interval& row = plan.rows[i];
        const auto [place, added] = at.try_emplace(row.name, names.size());
        if (added) {
            names.push_back(row.name);
        }
        const auto [queue, fresh] = queueOf.try_emplace(row.queue, lines.size());
        if (fresh) {
            const QString name = QString::fromStdString(row.queue);
            auto* callSeries = new QLineSeries;
            auto* agentSeries = new QLineSeries;
            callSeries->setName(plan.columns.queue ? tr("%1 呼叫数").arg(name) : tr("呼叫数"));
            agentSeries->setName(plan.columns.queue ? tr("%1 排班座席").arg(name) : tr("排班座席"));
            QPen pen = callSeries->pen();
            pen.setColor(QueueHue(lines.size()));
            pen.setWidthF(1.5);
            callSeries->setPen(pen);
            // The agents darker and dashed: told apart in the legend too.
            pen.setColor(QueueHue(lines.size()).darker(150));
            pen.setStyle(Qt::DashLine);
            pen.setWidthF(2);
            agentSeries->setPen(pen);
            lines.emplace_back(callSeries, agentSeries);
        }
        const double x = static_cast<double>(place->second);
        const double scheduled = plan.staffed[i].figures.scheduled;
        lines[queue->second].first->append(x, row.calls);
        lines[queue->second].second->append(x, scheduled);
        calls = std::max(calls, row.calls);
        agents = std::max(agents, scheduled);
    }
    if (names.empty()) {
        return;
    }
    auto* x = new QCategoryAxis;
    x->setTitleText(tr("区间"));
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    const std::size_t step = std::max<std::size_t>(1, (names.size() + kLabels - 1) / kLabels);
    for (std::size_t i = 0; i < names.size(); i += step) {
        x->append(QString::fromStdString(names[i]), static_cast<double>(i));
    }
    x->setRange(0, static_cast<double>(names.size() - 1));
    c->addAxis(x, Qt::AlignBottom);
    auto* left = new QValueAxis;
    left->setTitleText(tr("呼叫数"));
    c->addAxis(left, Qt::AlignLeft);
    auto* right = new QValueAxis;
    right->setTitleText(tr("排班座席数"));
    c->addAxis(right, Qt::AlignRight);
    for (const auto& [callSeries, agentSeries] : lines) {
        c->addSeries(callSeries);
        callSeries->attachAxis(x);
        callSeries->attachAxis(left);
        c->addSeries(agentSeries);
        agentSeries->attachAxis(x);
        agentSeries->attachAxis(right);
    }
    placeLegend();
    planner_axes::SetLinear(left, 0, std::max(calls, 1.0));
    planner_axes::SetLinear(right, 0, std::max(agents, 1.0));
}
