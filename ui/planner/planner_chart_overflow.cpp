// The overflow routing's chart: every method's loss against the overflow
// group's channels, the target (or the chosen method's loss) dashed and the
// answer marked. The losses fall by decades within a few channels, so the
// axis is logarithmic wherever they span more than one.
#include "planner_axes.h"
#include "planner_chart.h"
#include "planner_messages.h"

#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <functional>

namespace planning = tavik::planning;

namespace {

// A colour a method, the same whichever of them have curves.
QColor MethodColour(int method) {
    static const QColor colours[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                     QColor(0x2c, 0xa0, 0x2c), QColor(0x94, 0x67, 0xbd)};
    return colours[std::clamp(method, 0, 3)];
}

// Adds a series on the chart's two axes.
using Add = std::function<void(QXYSeries*)>;

void AddMethodCurves(const planning::Chart& data, const Add& add) {
    for (const planning::Curve& curve : data.curves) {
        auto* series = new QLineSeries;
        series->setName(PlannerMessages::MethodName(
            planning::kOverflowMethods[static_cast<std::size_t>(std::clamp(curve.method, 0, 3))]));
        for (const auto& [px, py] : curve.points) {
            series->append(px, py);
        }
        QPen pen = series->pen();
        pen.setColor(MethodColour(curve.method));
        series->setPen(pen);
        add(series);
    }
}

// The curves' extent: lowest and highest across, then up.
struct Extent {
    double xLow = 1e300, xHigh = -1e300, yLow = 1e300, yHigh = -1e300;
};

Extent ExtentOf(const planning::Chart& data) {
    Extent e;
    for (const planning::Curve& curve : data.curves) {
        for (const auto& [x, y] : curve.points) {
            e.xLow = std::min(e.xLow, x);
            e.xHigh = std::max(e.xHigh, x);
            e.yLow = std::min(e.yLow, y);
            e.yHigh = std::max(e.yHigh, y);
        }
    }
    return e;
}

// The target's line dashed across the curves, the extent up widened to it;
// the target, or the lowest loss without one.
double AddTargets(const planning::Chart& data, bool forTarget, Extent& e, const Add& add) {
    double target = e.yLow;
    for (const planning::TargetLine& t : data.targets) {
        if (!(t.value > 0)) {
            continue;
        }
        auto* line = new QLineSeries;
        line->setName(forTarget ? PlannerChart::tr("目标呼损率")
                                : PlannerChart::tr("所选方法的呼损率"));
        QPen pen(Qt::DashLine);
        pen.setColor(Qt::darkRed);
        line->setPen(pen);
        line->append(e.xLow, t.value);
        line->append(e.xHigh, t.value);
        add(line);
        target = t.value;
        e.yLow = std::min(e.yLow, t.value);
        e.yHigh = std::max(e.yHigh, t.value);
    }
    return target;
}

void AddMarker(const planning::Chart& data, const Add& add) {
    if (std::isfinite(data.marker.first) && data.marker.second > 0) {
        auto* mark = new QScatterSeries;
        mark->setObjectName(QStringLiteral("answerMarker"));
        mark->setName(PlannerChart::tr("答案"));
        mark->setMarkerSize(10);
        mark->setColor(Qt::black);
        mark->append(data.marker.first, data.marker.second);
        add(mark);
    }
}

} // namespace

void PlannerChart::showOverflow(const planning::Chart& data, bool forTarget) {
    clear();
    QChart* c = chart();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    c->setLocale(locale);
    Extent e = ExtentOf(data);
    if (e.xLow > e.xHigh) {
        return;
    }
    auto* x = new QValueAxis;
    x->setTitleText(tr("溢出信道数"));
    c->addAxis(x, Qt::AlignBottom);
    const bool log = e.yHigh > 10 * e.yLow;
    QAbstractAxis* y = log ? static_cast<QAbstractAxis*>(new QLogValueAxis) : new QValueAxis;
    y->setTitleText(tr("溢出群的呼损率"));
    c->addAxis(y, Qt::AlignLeft);
    const Add add = [&](QXYSeries* series) {
        c->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(y);
    };
    AddMethodCurves(data, add);
    const double target = AddTargets(data, forTarget, e, add);
    AddMarker(data, add);
    placeLegend();
    planner_axes::SetLinear(x, e.xLow, e.xHigh);
    if (auto* logAxis = qobject_cast<QLogValueAxis*>(y)) {
        planner_axes::SetLog(c, logAxis, target, e.yLow, e.yHigh);
    } else {
        planner_axes::SetLinear(static_cast<QValueAxis*>(y), e.yLow, e.yHigh);
    }
}
