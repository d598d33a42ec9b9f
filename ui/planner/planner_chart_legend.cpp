/*
 * Draws the chart's legend as a graphics item inside the chart's own scene. layOut() reads the
 * chart's named series, wraps their samples and names into lines across the chart's width, grows
 * the chart's bottom margin by the legend's height and moves the item into that space. paint()
 * only draws the entries that layOut() stored, so layOut must run again whenever the series, their
 * names or the chart's width change. The free functions at the end are how the chart code reaches
 * the class.
 */
#include "planner_chart_legend.h"

#include <QChart>
#include <QFontMetricsF>
#include <QGraphicsItem>
#include <QLegend>
#include <QPainter>
#include <QPen>
#include <QScatterSeries>
#include <QXYSeries>

#include <algorithm>

namespace {

constexpr qreal kSample = 22; // the width of a line's sample
constexpr qreal kGap = 6;     // between a sample and its name
constexpr qreal kApart = 16;  // between one name and the next sample

} // namespace

class FlowLegend : public QGraphicsItem {
public:
    // base_ is taken once, before the legend changes any margins, so each layout adds its height
    // to the chart's own bottom margin and not to the last legend's.
    explicit FlowLegend(QChart* chart) : QGraphicsItem(chart), chart_(chart) {
        base_ = chart->margins();
    }

    QList<QStringList> layOut();
    QList<QStringList> lines() const { return lines_; }

    QRectF boundingRect() const override { return QRectF(QPointF(0, 0), size_); }
    void paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) override;

private:
    struct Entry {
        QString name;
        QPen pen;
        bool dot = false; // a scatter's mark rather than a line
        QPointF at;       // the sample's left end, on the text's middle
    };

    QChart* chart_;
    QMargins base_; // the chart's own margins, without the legend
    QList<Entry> entries_;
    QList<QStringList> lines_;
    QSizeF size_;
};

QList<QStringList> FlowLegend::layOut() {
    // The size, and with it the bounding rect, may change below, and QGraphicsItem needs this call
    // before that happens.
    prepareGeometryChange();
    entries_.clear();
    lines_.clear();
    const QFont font = chart_->legend()->font();
    const QFontMetricsF metrics(font);
    // Never narrower than 100, so a tiny chart still lays out.
    const qreal width = std::max<qreal>(100, chart_->size().width() - base_.left() - base_.right());
    const qreal lineHeight = metrics.height() + 4;
    qreal x = 0, y = 0;
    for (QAbstractSeries* series : chart_->series()) {
        // Series without a name get no entry.
        if (series->name().isEmpty()) {
            continue;
        }
        auto* xy = qobject_cast<QXYSeries*>(series);
        Entry e{series->name(),
                xy ? xy->pen() : QPen(),
                qobject_cast<QScatterSeries*>(series) != nullptr,
                {}};
        // A scatter is shown by its fill colour rather than its outline pen.
        if (e.dot && xy) {
            e.pen = QPen(xy->color());
        }
        const qreal wanted = kSample + kGap + metrics.horizontalAdvance(e.name);
        // A line wraps only when it already has an entry, so a name wider than the whole legend
        // still gets a line to itself instead of wrapping forever. For example, at width 400 with
        // entries 88 wide, they start at 0, 104, 208 and 312 (312 + 88 = 400 still fits), and the
        // fifth, at 416, wraps.
        if (x > 0 && x + wanted > width) {
            x = 0;
            y += lineHeight;
        }
        if (x == 0) {
            lines_.append(QStringList());
        }
        lines_.last() << e.name;
        e.at = QPointF(x, y + lineHeight / 2);
        x += wanted + kApart;
        entries_.append(e);
    }
    const qreal height = entries_.isEmpty() ? 0 : y + lineHeight;
    size_ = QSizeF(width, height);
    QMargins margins = base_;
    // The plot gives up the legend's height, rounded up, at the bottom.
    margins.setBottom(base_.bottom() + static_cast<int>(std::ceil(height)));
    // Margins are set only when they differ, so a layout that matches the current one leaves the
    // chart as it is.
    if (chart_->margins() != margins) {
        chart_->setMargins(margins);
    }
    // The legend sits above half of the base bottom margin, which stays as space beneath it.
    setPos(base_.left(), chart_->size().height() - base_.bottom() / 2.0 - height);
    update();
    return lines_;
}

void FlowLegend::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
    painter->setFont(chart_->legend()->font());
    const QFontMetricsF metrics(painter->font());
    for (const Entry& e : entries_) {
        if (e.dot) {
            painter->setPen(Qt::NoPen);
            painter->setBrush(e.pen.color());
            // A dot of radius 4 in the middle of the sample's width.
            painter->drawEllipse(e.at + QPointF(kSample / 2, 0), 4, 4);
        } else {
            painter->setPen(e.pen);
            painter->drawLine(e.at, e.at + QPointF(kSample, 0));
        }
        painter->setPen(chart_->legend()->labelColor());
        // Shifting by half of ascent minus descent centres the glyphs on the sample's line.
        const QPointF text =
            e.at + QPointF(kSample + kGap, metrics.ascent() / 2 - metrics.descent() / 2);
        painter->drawText(text, e.name);
    }
}

FlowLegend* NewLegend(QChart* chart) {
    return new FlowLegend(chart);
}

QList<QStringList> LayOutLegend(FlowLegend* legend) {
    return legend->layOut();
}

QList<QStringList> LegendLines(const FlowLegend* legend) {
    return legend->lines();
}
