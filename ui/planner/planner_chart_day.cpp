// The day plan's chart: each queue's calls (left axis) and the agents
// scheduled for them (right axis) over the day's intervals, a queue's two
// lines in one hue, the agents dashed. The lines are made and thinned off
// the window's thread (DayLinesOf); the window only installs them.
#include "planner_axes.h"
#include "planner_chart.h"

#include <QCategoryAxis>
#include <QFontMetrics>
#include <QLineSeries>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QValueAxis>

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace planning = tavik::planning;

namespace {

QColor QueueHue(std::size_t queue) {
    static const QColor hues[] = {QColor(0x1f, 0x77, 0xb4), QColor(0xff, 0x7f, 0x0e),
                                  QColor(0x2c, 0xa0, 0x2c), QColor(0xd6, 0x27, 0x28),
                                  QColor(0x94, 0x67, 0xbd), QColor(0x8c, 0x56, 0x4b)};
    return hues[queue % std::size(hues)];
}

// At most this many interval names along the axis, fewer where they would
// not fit whole.
constexpr std::size_t kLabels = 12;

// A line's points thinned to columns of the given width across: of each
// column its lowest and highest point, in their order, so that no peak is
// lost however many intervals share a pixel.
class Thinned {
public:
    explicit Thinned(double column) : column_(column) {}

    void add(double x, double y) {
        const double at = std::floor(x / column_);
        if (count_ > 0 && at != at_) {
            flush();
        }
        if (count_ == 0) {
            at_ = at;
            low_ = high_ = QPointF(x, y);
        } else if (y < low_.y()) {
            low_ = QPointF(x, y);
        } else if (y > high_.y()) {
            high_ = QPointF(x, y);
        }
        ++count_;
    }

    QList<QPointF> take() {
        flush();
        return std::move(points_);
    }

private:
    void flush() {
        if (count_ == 0) {
            return;
        }
        if (low_ == high_ || low_.y() == high_.y()) {
            points_.append(low_);
        } else if (low_.x() <= high_.x()) {
            points_ << low_ << high_;
        } else {
            points_ << high_ << low_;
        }
        count_ = 0;
    }

    double column_;
    double at_ = 0;
    QPointF low_, high_;
    std::size_t count_ = 0;
    QList<QPointF> points_;
};

// The two lines of a queue, the queue's index-th, in its hue.
std::pair<QLineSeries*, QLineSeries*> QueueLines(const QString& name, bool named, std::size_t index,
                                                 bool thinned) {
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
    // The agents darker and dashed: told apart in the legend too. A thinned
    // line runs up and down each pixel's column, where dashes would cost
    // seconds to paint and show nothing: the agents' are solid there.
    pen.setColor(QueueHue(index).darker(150));
    pen.setStyle(thinned ? Qt::SolidLine : Qt::DashLine);
    pen.setWidthF(2);
    agentSeries->setPen(pen);
    return {callSeries, agentSeries};
}

std::function<void()>& LinesProbe() {
    static std::function<void()> probe;
    return probe;
}

} // namespace

void PlannerChart::SetLinesProbe(std::function<void()> probe) {
    LinesProbe() = std::move(probe);
}

PlannerChart::DayLines PlannerChart::DayLinesOf(const planning::DayPlan& plan, int pixels) {
    if (const std::function<void()>& probe = LinesProbe()) {
        probe();
    }
    DayLines d;
    d.named = plan.columns.queue;
    // Each interval's place along the day, in the order the file first has it.
    std::unordered_map<std::string, std::size_t> at;
    std::unordered_map<std::string, std::size_t> queueOf;
    std::vector<std::pair<std::size_t, std::size_t>> placed; // place, queue of each row
    placed.reserve(plan.rows.size());
    for (const planning::Interval& row : plan.rows) {
        const auto [place, added] = at.try_emplace(row.name, d.names.size());
        if (added) {
            d.names.push_back(QString::fromStdString(row.name));
        }
        const auto [queue, fresh] = queueOf.try_emplace(row.queue, d.queues.size());
        if (fresh) {
            d.queues.push_back({QString::fromStdString(row.queue), {}, {}});
        }
        placed.emplace_back(place->second, queue->second);
    }
    const double span = static_cast<double>(std::max<std::size_t>(d.names.size(), 1));
    const double column = std::max(1.0, span / std::max(pixels, 1));
    d.thinned = column > 1;
    std::vector<std::pair<Thinned, Thinned>> lines(d.queues.size(),
                                                   {Thinned(column), Thinned(column)});
    for (std::size_t i = 0; i < plan.rows.size(); ++i) {
        const double x = static_cast<double>(placed[i].first);
        const double calls = plan.rows[i].calls;
        const double scheduled = plan.staffed[i].figures.scheduled;
        lines[placed[i].second].first.add(x, calls);
        lines[placed[i].second].second.add(x, scheduled);
        d.calls = std::max(d.calls, calls);
        d.agents = std::max(d.agents, scheduled);
    }
    for (std::size_t q = 0; q < d.queues.size(); ++q) {
        d.queues[q].calls = lines[q].first.take();
        d.queues[q].agents = lines[q].second.take();
    }
    return d;
}

void PlannerChart::showDay(DayLines lines) {
    std::vector<QString> queues;
    for (const DayQueue& q : lines.queues) {
        queues.push_back(q.name);
    }
    // The same queues as on show (a target changed): their lines keep their
    // series and axes, and only their points change.
    const bool same = !daySeries_.empty() && queues == dayQueues_ && lines.named == dayNamed_ &&
                      lines.thinned == dayThinned_;
    if (!same) {
        clear();
        if (lines.names.empty()) {
            return;
        }
        addDaySeries(lines);
        dayQueues_ = std::move(queues);
        dayNamed_ = lines.named;
        dayThinned_ = lines.thinned;
    }
    for (std::size_t q = 0; q < lines.queues.size(); ++q) {
        // Whole lists at once: a point at a time would lay the chart out anew each.
        daySeries_[q].first->replace(lines.queues[q].calls);
        daySeries_[q].second->replace(lines.queues[q].agents);
    }
    dayNames_ = std::move(lines.names);
    placeLegend();
    const QList<QAbstractAxis*> up = chart()->axes(Qt::Vertical);
    planner_axes::SetLinear(static_cast<QValueAxis*>(up.value(0)), 0, std::max(lines.calls, 1.0));
    planner_axes::SetLinear(static_cast<QValueAxis*>(up.value(1)), 0, std::max(lines.agents, 1.0));
}

void PlannerChart::addDaySeries(const DayLines& lines) {
    QChart* c = chart();
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    c->setLocale(locale);
    // Lines thinned to the pixels run up and down each column: smoothing
    // their edges costs more than the rest of the window and shows nothing.
    setRenderHint(QPainter::Antialiasing, !lines.thinned);
    auto* x = new QCategoryAxis;
    x->setTitleText(tr("区间"));
    x->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
    c->addAxis(x, Qt::AlignBottom);
    auto* left = new QValueAxis;
    left->setTitleText(tr("呼叫数"));
    c->addAxis(left, Qt::AlignLeft);
    auto* right = new QValueAxis;
    right->setTitleText(tr("排班座席数"));
    c->addAxis(right, Qt::AlignRight);
    for (std::size_t q = 0; q < lines.queues.size(); ++q) {
        const auto [callSeries, agentSeries] =
            QueueLines(lines.queues[q].name, lines.named, q, lines.thinned);
        c->addSeries(callSeries);
        callSeries->attachAxis(x);
        callSeries->attachAxis(left);
        c->addSeries(agentSeries);
        agentSeries->attachAxis(x);
        agentSeries->attachAxis(right);
        daySeries_.emplace_back(callSeries, agentSeries);
    }
}

void PlannerChart::nameIntervals() {
    auto* x = qobject_cast<QCategoryAxis*>(chart()->axes(Qt::Horizontal).value(0));
    if (!x || dayNames_.empty()) {
        return;
    }
    // As many names as fit whole in the plot's width, each with room to spare.
    const QFontMetrics metrics(x->labelsFont());
    int widest = 0;
    const std::size_t step0 = std::max<std::size_t>(1, dayNames_.size() / 64);
    for (std::size_t i = 0; i < dayNames_.size(); i += step0) {
        widest = std::max(widest, metrics.horizontalAdvance(dayNames_[i]));
    }
    const double plot =
        chart()->plotArea().width() > 0 ? chart()->plotArea().width() : 0.7 * width();
    const auto fit =
        static_cast<std::size_t>(std::max(2.0, plot / (widest + 2.0 * metrics.height())));
    const std::size_t labels = std::min(kLabels, fit);
    const std::size_t step = std::max<std::size_t>(1, (dayNames_.size() + labels - 1) / labels);
    for (const QString& old : x->categoriesLabels()) {
        x->remove(old);
    }
    for (std::size_t i = 0; i < dayNames_.size(); i += step) {
        x->append(dayNames_[i], static_cast<double>(i));
    }
    x->setRange(0, static_cast<double>(dayNames_.size() - 1));
}
