// The planner's chart: the blocking against the offered traffic for the
// answer's count and its neighbours, or a queue's service level, ASA and
// (Erlang A) share who hang up against the agents, with the targets dashed
// and the answer marked.
#pragma once

#include "tavik/planning/day_plan.h"
#include "tavik/planning/question.h"

#include <QChartView>

class PlannerChart : public QChartView {
    Q_OBJECT
public:
    explicit PlannerChart(QWidget* parent = nullptr);

    void show(tavik::planning::Model model, const tavik::planning::Chart& chart);
    // Overflow routing: each method's loss against the overflow channels
    // (planner_chart_overflow.cpp).
    void showOverflow(const tavik::planning::Chart& chart, bool forTarget);
    // A day plan: each queue's calls and agents scheduled over the day
    // (planner_chart_day.cpp).
    void showDay(const tavik::planning::DayPlan& plan);
    // Removes the curves; why, when not empty, is shown in their place.
    void clear(const QString& why = {});

    // Writes the chart as PNG or, for a name ending in .svg, as SVG, through
    // a temporary file that replaces the old one only when complete. Returns
    // the error text, empty on success.
    QString save(const QString& path);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // A queue's curve by what it shows, as the legend names it.
    static QString QueueName(tavik::planning::Curve::Kind kind);
    void placeLegend();
};
