/*
 * Draws the planner's model charts in a QChart. show() clears what is on show, builds the axes,
 * then adds the curves, the dashed targets and the answer's marker, and only then sets each axis's
 * range from the points attached to it. The legend is a scene item of the chart's own and is laid
 * out again after every change of series or width; placeLegend() also renames the day chart's
 * interval labels. clear() deletes every axis it removes, so each show starts from an empty chart.
 * image() renders the same scene to PNG or SVG bytes.
 */
#include "planner_chart.h"

#include "planner_axes.h"
#include "planner_chart_legend.h"
#include "planner_messages.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QImageWriter>
#include <QLegend>
#include <QLineSeries>
#include <QLocale>
#include <QLogValueAxis>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>

using tavik::planning::Model;

PlannerChart::PlannerChart(QWidget* parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("chart"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(320, 220);
    // Qt's legend keeps to one line and cuts the names short: a legend of
    // the chart's own wraps them beneath the plot instead.
    chart()->legend()->hide();
    // The legend is a child item of the chart, so it is destroyed with it and appears in rendered
    // images.
    legend_ = NewLegend(chart());
    // Tick labels follow the chart's locale; each show sets that locale without group separators.
    chart()->setLocalizeNumbers(true);
}

void PlannerChart::clear(const QString& why) {
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        // removeAxis hands the axis back to the caller, so it is deleted here; this includes the
        // decade-label axis that SetLog adds beside a log axis.
        c->removeAxis(axis);
        delete axis;
    }
    dayNames_.clear();
    daySeries_.clear();
    dayQueues_.clear();
    // The day chart may turn antialiasing off for thinned lines, so every fresh chart starts with
    // it on again.
    setRenderHint(QPainter::Antialiasing);
    // An empty chart says why nothing is drawn.
    c->setTitle(why);
    // With no series left, the legend lays out to zero height and gives the chart back its own
    // margins.
    placeLegend();
}

namespace {

// The smallest and largest coordinate of the series on an axis.
std::pair<double, double> Span(const QChart* c, const QAbstractAxis* axis, bool vertical) {
    // With no series on the axis, low stays above high; callers test low <= high before using the
    // span.
    double low = 1e300, high = -1e300;
    for (QAbstractSeries* s : c->series()) {
        if (!s->attachedAxes().contains(const_cast<QAbstractAxis*>(axis))) {
            continue;
        }
        for (const QPointF& point : static_cast<QXYSeries*>(s)->points()) {
            const double v = vertical ? point.y() : point.x();
            low = std::min(low, v);
            high = std::max(high, v);
        }
    }
    return {low, high};
}

// A queue's curve and its target share a hue, the target darker, so that
// each dashed line is read against its own curve.
QColor QueueColour(tavik::planning::Curve::Kind kind) {
    using Kind = tavik::planning::Curve::Kind;
    switch (kind) {
    case Kind::Asa:
        return QColor(0x2c, 0xa0, 0x2c);
    case Kind::Abandon:
        return QColor(0xd6, 0x27, 0x28);
    case Kind::Blocking:
    case Kind::ServiceLevel:
    case Kind::OverflowLoss:
        break;
    }
    // Blocking, service level and overflow loss all share this blue.
    return QColor(0x1f, 0x77, 0xb4);
}

QColor TargetColour(bool queue, tavik::planning::Curve::Kind kind) {
    // Blocking charts use one dark red for every target.
    return queue ? QueueColour(kind).darker(150) : QColor(Qt::darkRed);
}

} // namespace

QString PlannerChart::QueueName(tavik::planning::Curve::Kind kind) {
    using Kind = tavik::planning::Curve::Kind;
    switch (kind) {
    case Kind::Asa:
        return tr("平均应答时间");
    case Kind::Abandon:
        return tr("放弃率");
    case Kind::Blocking:
    case Kind::ServiceLevel:
    case Kind::OverflowLoss:
        break;
    }
    return tr("服务水平");
}

void PlannerChart::show(Model model, const tavik::planning::Chart& data) {
    clear();
    QLocale locale;
    // Group separators are left out, so a count such as 12000 reads as one number on the ticks.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    chart()->setLocale(locale);
    const Axes axes = addAxes(model, data);
    const auto [xLow, xHigh] = addCurves(model, data, axes);
    // No curve had a point: the axes stay without ranges and nothing more is added.
    if (xLow > xHigh) {
        return;
    }
    // The left span is taken before the targets and marker are attached, so the log axis's decades
    // follow the curves alone; the linear axes below are measured again and include them.
    const auto [yLow, yHigh] = Span(chart(), axes.left, true);
    const double target = addTargets(model, data, axes, xLow, xHigh);
    addMarker(data, axes);
    placeLegend();
    // The ranges end where the curves do, with round ticks inside them.
    planner_axes::SetLinear(axes.x, xLow, xHigh);
    if (auto* log = qobject_cast<QLogValueAxis*>(axes.left)) {
        planner_axes::SetLog(chart(), log, target, yLow, yHigh);
    }
    // axes.right may be null; qobject_cast then gives null and it is skipped. A log left axis is
    // not a QValueAxis, so it is skipped here too.
    for (QAbstractAxis* axis : {axes.left, static_cast<QAbstractAxis*>(axes.right)}) {
        if (auto* linear = qobject_cast<QValueAxis*>(axis)) {
            const auto [low, high] = Span(chart(), linear, true);
            if (low <= high) {
                planner_axes::SetLinear(linear, low, high);
            }
        }
    }
}

PlannerChart::Axes PlannerChart::addAxes(Model model, const tavik::planning::Chart& data) {
    QChart* c = chart();
    const bool queue = tavik::planning::IsQueue(model);
    Axes axes;
    axes.x = new QValueAxis;
    axes.x->setTitleText(queue ? tr("座席数") : tr("话务量 (Erl)"));
    c->addAxis(axes.x, Qt::AlignBottom);
    // Only blocking charts can be logarithmic; queue figures stay linear.
    if (!queue && data.logBlocking) {
        axes.left = new QLogValueAxis;
    } else {
        axes.left = new QValueAxis;
    }
    axes.left->setTitleText(model == Model::ErlangA  ? tr("服务水平与放弃率")
                            : queue                  ? tr("服务水平")
                            : model == Model::Engset ? tr("呼叫阻塞率")
                                                     : tr("呼损率"));
    c->addAxis(axes.left, Qt::AlignLeft);
    const auto onRight = [](const tavik::planning::Curve& c) { return c.rightAxis; };
    // The right axis exists only when some curve asks for it, so addCurves always finds one for
    // such a curve.
    if (std::any_of(data.curves.begin(), data.curves.end(), onRight)) {
        axes.right = new QValueAxis;
        axes.right->setTitleText(tr("平均应答时间 (s)"));
        c->addAxis(axes.right, Qt::AlignRight);
    }
    return axes;
}

std::pair<double, double> PlannerChart::addCurves(Model model, const tavik::planning::Chart& data,
                                                  const Axes& axes) {
    const bool queue = tavik::planning::IsQueue(model);
    double xLow = 1e300, xHigh = -1e300;
    for (const auto& curve : data.curves) {
        auto* series = new QLineSeries;
        // Blocking curves are named after their channel count, written with up to 15 significant
        // digits.
        series->setName(queue ? QueueName(curve.kind)
                              : tr("%1 条信道").arg(PlannerMessages::Number(curve.count, 'g', 15)));
        for (const auto& [px, py] : curve.points) {
            series->append(px, py);
            xLow = std::min(xLow, px);
            xHigh = std::max(xHigh, px);
        }
        // The series is added to the chart before its axes are attached, as attachAxis requires.
        chart()->addSeries(series);
        // Blocking curves keep the chart theme's colours; only queue curves get their kind's hue.
        if (queue) {
            QPen pen = series->pen();
            pen.setColor(QueueColour(curve.kind));
            series->setPen(pen);
        }
        series->attachAxis(axes.x);
        series->attachAxis(curve.rightAxis ? axes.right : axes.left);
    }
    return {xLow, xHigh};
}

double PlannerChart::addTargets(Model model, const tavik::planning::Chart& data, const Axes& axes,
                                double xLow, double xHigh) {
    const bool queue = tavik::planning::IsQueue(model);
    double target = 0;
    for (const tavik::planning::TargetLine& t : data.targets) {
        const double value = t.value;
        // A log axis cannot show zero or negatives, so only positive targets are drawn there; on a
        // linear axis zero is drawn too. NaN fails both tests and is skipped.
        if (!(value > 0 || (!data.logBlocking && value == 0))) {
            continue;
        }
        auto* line = new QLineSeries;
        // The queues have up to three targets: each named, in a colour of its own.
        const bool asa = t.rightAxis && axes.right;
        line->setName(queue ? tr("%1目标").arg(QueueName(t.kind)) : tr("目标"));
        QPen pen(Qt::DashLine);
        pen.setColor(TargetColour(queue, t.kind));
        line->setPen(pen);
        line->append(xLow, value);
        line->append(xHigh, value);
        chart()->addSeries(line);
        line->attachAxis(axes.x);
        line->attachAxis(asa ? axes.right : axes.left);
        // Only left-axis targets serve as the log axis's anchor; with several, the last one wins,
        // and 0 means there is none.
        if (!asa) {
            target = value;
        }
    }
    return target;
}

void PlannerChart::addMarker(const tavik::planning::Chart& data, const Axes& axes) {
    // The marker needs finite coordinates and, on a log axis, a positive height; it is always
    // plotted against the left axis.
    if (std::isfinite(data.marker.first) && std::isfinite(data.marker.second) &&
        (data.marker.second > 0 || !data.logBlocking)) {
        auto* mark = new QScatterSeries;
        mark->setObjectName(QStringLiteral("answerMarker"));
        mark->setName(tr("答案"));
        mark->setMarkerSize(10);
        mark->setColor(Qt::black); // apart from every curve's colour
        mark->append(data.marker.first, data.marker.second);
        chart()->addSeries(mark);
        mark->attachAxis(axes.x);
        mark->attachAxis(axes.left);
    }
}

// A new width can rewrap the legend and change how many interval names fit.
void PlannerChart::resizeEvent(QResizeEvent* event) {
    QChartView::resizeEvent(event);
    placeLegend();
}

QByteArray PlannerChart::image(ImageFormat format) {
    // Drawn into memory first, so that a file is only ever given a whole
    // picture, by the same save as the table's.
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    if (format == ImageFormat::Svg) {
        QSvgGenerator svg;
        svg.setOutputDevice(&buffer);
        // The SVG's size and view box are the widget's, so it matches the window one to one.
        svg.setSize(size());
        svg.setViewBox(rect());
        svg.setTitle(tr("爱尔兰表规划"));
        QPainter painter(&svg);
        render(&painter);
        painter.end();
    } else {
        QImageWriter writer(&buffer, "png");
        // Only a failed PNG write gives empty bytes; the SVG branch always returns what was
        // painted.
        if (!writer.write(grab().toImage())) {
            return {};
        }
    }
    return buffer.data();
}

void PlannerChart::placeLegend() {
    LayOutLegend(legend_);
    // This does nothing unless the bottom axis is the day chart's category axis and there are day
    // names to place.
    nameIntervals();
}

QList<QStringList> PlannerChart::legendLines() const {
    return LegendLines(legend_);
}
