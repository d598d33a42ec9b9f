// The planner's chart: the blocking against the offered traffic for the
// answer's count and its neighbours, or a queue's service level, ASA and
// (Erlang A) share who hang up against the agents, with the targets dashed
// and the answer marked.
#pragma once

#include "tavik/planning/day_plan.h"
#include "tavik/planning/question.h"

#include <QChartView>
#include <QList>
#include <QPointF>
#include <QString>

#include <functional>
#include <utility>
#include <vector>

class FlowLegend;
class QAbstractAxis;
class QLineSeries;
class QValueAxis;

class PlannerChart : public QChartView {
    Q_OBJECT
public:
    explicit PlannerChart(QWidget* parent = nullptr);

    void show(tavik::planning::Model model, const tavik::planning::Chart& chart);
    // Overflow routing: each method's loss against the overflow channels
    // (planner_chart_overflow.cpp).
    void showOverflow(const tavik::planning::Chart& chart, bool forTarget);
    // A day plan's lines: each queue's calls and agents scheduled over the
    // day, thinned to about pixels columns across. Made off the window's
    // thread; showDay() only installs them (planner_chart_day.cpp).
    struct DayQueue {
        QString name;
        QList<QPointF> calls, agents;
    };
    struct DayLines {
        std::vector<QString> names; // the intervals, in the order of the file
        std::vector<DayQueue> queues;
        bool named = false;   // the file names its queues
        bool thinned = false; // more intervals than pixels across
        double calls = 0, agents = 0;
    };
    static DayLines DayLinesOf(const tavik::planning::DayPlan& plan, int pixels);
    // Run as DayLinesOf() begins: a test holds the lines there to see what
    // the window does meanwhile, and on which thread they are made.
    static void SetLinesProbe(std::function<void()> probe);
    void showDay(DayLines lines);
    // Removes the curves; why, when not empty, is shown in their place.
    void clear(const QString& why = {});

    enum class ImageFormat { Png, Svg };
    // The chart as a PNG or SVG file's bytes; none when it cannot be drawn.
    QByteArray image(ImageFormat format);

    // The legend's names as laid out beneath the plot, line by line.
    QList<QStringList> legendLines() const;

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
    // The legend beneath the plot, in as many lines as its names need, and
    // the day's interval names along the bottom as many as fit whole.
    void placeLegend();
    void nameIntervals();
    // A new day's axes and empty lines, one pair for each queue.
    void addDaySeries(const DayLines& lines);

    FlowLegend* legend_ = nullptr;
    std::vector<QString> dayNames_; // the day's intervals along the bottom
    // The day's lines on show, calls and agents of each queue, and what
    // they were made for.
    std::vector<std::pair<QLineSeries*, QLineSeries*>> daySeries_;
    std::vector<QString> dayQueues_;
    bool dayNamed_ = false, dayThinned_ = false;
};
