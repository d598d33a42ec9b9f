#include "planner_chart.h"

#include "planner_messages.h"

#include <QCoreApplication>
#include <QImageWriter>
#include <QLegend>
#include <QLineSeries>
#include <QLogValueAxis>
#include <QPainter>
#include <QPen>
#include <QSaveFile>
#include <QScatterSeries>
#include <QSvgGenerator>
#include <QValueAxis>

#include <algorithm>

using tavik::planning::Model;

PlannerChart::PlannerChart(QWidget* parent) : QChartView(new QChart, parent) {
    setObjectName(QStringLiteral("chart"));
    setRenderHint(QPainter::Antialiasing);
    setMinimumSize(320, 220);
    chart()->legend()->setAlignment(Qt::AlignBottom);
}

void PlannerChart::clear() {
    QChart* c = chart();
    c->removeAllSeries();
    for (QAbstractAxis* axis : c->axes()) {
        c->removeAxis(axis);
        delete axis;
    }
}

void PlannerChart::show(Model model, const tavik::planning::Chart& data) {
    clear();
    QChart* c = chart();
    const bool queue = model == Model::ErlangC;
    auto* x = new QValueAxis;
    x->setTitleText(queue ? tr("座席数") : tr("话务量 (Erl)"));
    x->setLabelFormat(QStringLiteral("%g"));
    c->addAxis(x, Qt::AlignBottom);
    QAbstractAxis* left = nullptr;
    if (!queue && data.logBlocking) {
        auto* log = new QLogValueAxis;
        log->setLabelFormat(QStringLiteral("%.0e"));
        left = log;
    } else {
        auto* linear = new QValueAxis;
        linear->setLabelFormat(QStringLiteral("%g"));
        left = linear;
    }
    left->setTitleText(queue                    ? tr("服务水平")
                       : model == Model::Engset ? tr("呼叫阻塞率")
                                                : tr("呼损率"));
    c->addAxis(left, Qt::AlignLeft);
    QValueAxis* right = nullptr;
    if (queue) {
        right = new QValueAxis;
        right->setTitleText(tr("平均应答时间 (s)"));
        right->setLabelFormat(QStringLiteral("%g"));
        c->addAxis(right, Qt::AlignRight);
    }
    double xLow = 1e300, xHigh = -1e300;
    for (const auto& curve : data.curves) {
        auto* series = new QLineSeries;
        series->setName(queue ? (curve.rightAxis ? tr("平均应答时间") : tr("服务水平"))
                              : tr("%1 条信道").arg(PlannerMessages::Number(curve.count, 'g', 15)));
        for (const auto& [px, py] : curve.points) {
            series->append(px, py);
            xLow = std::min(xLow, px);
            xHigh = std::max(xHigh, px);
        }
        c->addSeries(series);
        series->attachAxis(x);
        series->attachAxis(curve.rightAxis ? right : left);
    }
    if (xLow > xHigh) {
        return;
    }
    for (const auto& [value, axis] : data.targets) {
        if (!(value > 0 || (!data.logBlocking && value == 0))) {
            continue;
        }
        auto* line = new QLineSeries;
        line->setName(tr("目标"));
        QPen pen(Qt::DashLine);
        pen.setColor(Qt::darkRed);
        line->setPen(pen);
        line->append(xLow, value);
        line->append(xHigh, value);
        c->addSeries(line);
        line->attachAxis(x);
        line->attachAxis(axis && right ? right : left);
    }
    if (std::isfinite(data.marker.first) && std::isfinite(data.marker.second) &&
        (data.marker.second > 0 || !data.logBlocking)) {
        auto* mark = new QScatterSeries;
        mark->setObjectName(QStringLiteral("answerMarker"));
        mark->setName(tr("答案"));
        mark->setMarkerSize(10);
        mark->append(data.marker.first, data.marker.second);
        c->addSeries(mark);
        mark->attachAxis(x);
        mark->attachAxis(left);
    }
    x->setRange(xLow, xHigh);
    // Round ticks on the linear axes; the data decide the ranges.
    x->applyNiceNumbers();
    for (QAbstractAxis* axis : {left, static_cast<QAbstractAxis*>(right)}) {
        auto* linear = qobject_cast<QValueAxis*>(axis);
        if (!linear) {
            continue;
        }
        double low = 1e300, high = -1e300;
        for (QAbstractSeries* s : c->series()) {
            if (!s->attachedAxes().contains(linear)) {
                continue;
            }
            for (const QPointF& point : static_cast<QXYSeries*>(s)->points()) {
                low = std::min(low, point.y());
                high = std::max(high, point.y());
            }
        }
        if (low <= high) {
            linear->setRange(low, high > low ? high : low + 1);
            linear->applyNiceNumbers();
        }
    }
}

QString PlannerChart::save(const QString& path) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        return file.errorString();
    }
    if (path.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive)) {
        QSvgGenerator svg;
        svg.setOutputDevice(&file);
        svg.setSize(size());
        svg.setViewBox(rect());
        svg.setTitle(tr("爱尔兰表规划"));
        QPainter painter(&svg);
        render(&painter);
        painter.end();
    } else {
        QImageWriter writer(&file, "png");
        if (!writer.write(grab().toImage())) {
            file.cancelWriting();
            return writer.errorString();
        }
    }
    if (file.error() != QFileDevice::NoError) {
        const QString error = file.errorString();
        file.cancelWriting();
        return error;
    }
    return file.commit() ? QString() : file.errorString();
}
