// The planner's chart: the blocking against the offered traffic for the
// answer's count and its neighbours, or a queue's service level, ASA and
// (Erlang A) share who hang up against the agents, with the targets dashed
// and the answer marked.
#pragma once

#include "tavik/planning/day_plan.h"
#include "tavik/planning/question.h"

#include <QChartView>

#include <utility>

class QAbstractAxis;
class QValueAxis;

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

    enum class ImageFormat { Png, Svg };
    // The chart as a PNG or SVG file's bytes; none when it cannot be drawn.
    QByteArray image(ImageFormat format);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    // The axes of a model's chart: the traffic or the agents across, the
    // blocking or the queue's figures up, a queue's ASA on the right.
    struct Axes {
        QValueAxis* x = nullptr;
        QAbstractAxis* left = nullptr;
        QValueAxis* right = nullptr; // none without an ASA curve
    };
    Axes addAxes(tavik::planning::Model model, const tavik::planning::Chart& data);
    // The curves; the range of their points across.
    std::pair<double, double> addCurves(tavik::planning::Model model,
                                        const tavik::planning::Chart& data, const Axes& axes);
    // The targets dashed across that range; the last one on the left axis.
    double addTargets(tavik::planning::Model model, const tavik::planning::Chart& data,
                      const Axes& axes, double xLow, double xHigh);
    void addMarker(const tavik::planning::Chart& data, const Axes& axes);
    // A queue's curve by what it shows, as the legend names it.
    static QString QueueName(tavik::planning::Curve::Kind kind);
    void placeLegend();
};
