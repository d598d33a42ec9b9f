/*
 * Builds the overflow page's rows from an OverflowInputs form and answers each edit in two steps.
 * recompute() reads the form; when the form is refused, the reason is said and the job forgotten.
 * Otherwise showQuick() solves on this thread with the exact chain left out and shows the
 * approximations, with the exact one marked as still computing. solveExact() then hands the full
 * question to a LatestJob, whose answer replaces the quick one. showAnswer() writes the big
 * result, each method's figure and the overflow moments to the answer pane, its sensitivity table
 * and its chart.
 */
#include "overflow_view.h"

#include "answer_pane.h"
#include "latest_job.h"
#include "overflow_inputs.h"
#include "planner_chart.h"
#include "planner_messages.h"
#include "planner_table.h"
#include "tavik/extended.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTableWidget>

namespace planning = tavik::planning;
using planning::Goal;
using planning::OverflowMethod;

namespace {

// The largest exact chain the window solves. One solve of 200000 states
// takes 0.8 s, and the table asks one a row: larger chains would keep the
// exact column waiting for minutes. erlangb solves up to the engine's bound.
constexpr double kWindowStates = 2e5;

// A method's name and its figure are not parted at the end of a line, which
// Chinese would break between any two characters: word joiners hold them
// together.
QString Joined(const QString& item) {
    QString joined;
    for (const QChar c : item) {
        // A word joiner goes between every two characters and spaces become no-break spaces, so an
        // item such as a name then " 0.0123" stays on one line.
        if (!joined.isEmpty()) {
            joined += QChar(0x2060);
        }
        joined += c == QLatin1Char(' ') ? QChar(QChar::Nbsp) : c;
    }
    return joined;
}

QString G(double v) {
    return PlannerMessages::Number(v, 'g', 6);
}

// The exact chain while the job has it: the quick answer leaves it out.
bool Awaited(const planning::MethodAnswer& m, bool pending) {
    // Only while the quick answer is shown does an exact entry with an error mean "still
    // computing"; in the job's answer the same error is a real failure.
    return pending && m.method == OverflowMethod::Exact && m.error;
}

} // namespace

OverflowView::OverflowView(AnswerPane& answer, const QSpinBox& around, QWidget* parent)
    : PlannerView(answer, parent), around_(around) {
    inputs_ = new OverflowInputs(this);
    job_ = new LatestJob(this);
    OverflowInputs* o = inputs_;
    o->parcelPane->setFocusProxy(o->parcels);
    addRow("parcels", tr("话务分组(&P)"), o->parcelPane, {},
           tr("各主群的信道数与提供给它的话务量（爱尔兰），其溢出话务一同送往溢出群；"
              "精确法至多三个分组"));
    // Level with the table's header rather than with its middle.
    row("parcels").label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    row("parcels").label->setContentsMargins(0, 4, 0, 0);
    addRow("overflowGoal", tr("求解(&S)"), o->goalBox, {}, tr("要求出的量"));
    addRow("overflowChannels", tr("溢出信道数(&N)"), o->channels, tr("条"),
           tr("溢出群的信道数（精确法须为整数）"));
    addRow("overflowLoss", tr("目标呼损率(&G)"), o->loss, {},
           tr("溢出群允许的呼损率，0 到 1 之间"));
    addRow("method", tr("计算方法(&T)"), o->methodBox, {}, tr("以大字显示其答案的方法"));
    // Any form change first switches which goal field shows, then passes the change on.
    connect(o, &OverflowInputs::changed, this, [this] {
        showRows();
        emit changed();
    });
    // Called once here so the shown field matches the goal box from the start.
    showRows();
}

void OverflowView::showRows() {
    const bool count = inputs_->goal() == Goal::Count;
    row("overflowChannels").setVisible(!count);
    row("overflowLoss").setVisible(count);
}

void OverflowView::leave() {
    job_->forget();
}

bool OverflowView::busy() const {
    return job_->busy();
}

void OverflowView::recompute() {
    planning::OverflowQuestion q;
    // compare and chart ask for every method's figure and the chart's curves; exactStates caps the
    // exact chain at the window's limit.
    q.around = around_.value();
    q.compare = true;
    q.chart = true;
    q.exactStates = kWindowStates;
    if (const QString why = inputs_->read(q); !why.isEmpty()) {
        // Forgetting the job means an exact answer still coming for the previous question cannot
        // overwrite the message.
        job_->forget();
        answer_.say(why);
        answer_.setStale(true);
        return;
    }
    // The exact job starts only if the quick solve succeeded; a failure has already been shown and
    // the job forgotten.
    if (showQuick(q)) {
        solveExact(q);
    }
}

bool OverflowView::showQuick(const planning::OverflowQuestion& q) {
    planning::OverflowQuestion quick = q;
    // Zero states keeps the exact chain out of the quick solve, which therefore returns on this
    // thread without waiting.
    quick.exactStates = 0;
    if (q.method == OverflowMethod::Exact) {
        quick.method = OverflowMethod::EquivalentRandom;
    }
    try {
        planning::OverflowAnswer a = planning::SolveOverflow(quick);
        if (q.method == OverflowMethod::Exact) {
            // These would point at the equivalent random group's answer, so they stay hidden until
            // the exact answer arrives.
            a.answerRow = -1;
            a.chart.marker = {planning::kNone, planning::kNone};
            if (q.goal == Goal::Figures) {
                a.chart.targets.clear(); // the line of a loss still to come
            }
        }
        showAnswer(q, a, true);
        return true;
    } catch (const tavik::Error&) {
        tavik::ResetFloatingPoint();
        job_->forget();
        answer_.clear(PlannerMessages::Failure());
        return false;
    }
}

void OverflowView::solveExact(const planning::OverflowQuestion& q) {
    // The context goes unused, so a solve runs to its end; LatestJob drops its answer if a newer
    // question came.
    job_->start([this, q](const LatestJob::Context&) -> LatestJob::Answer {
        try {
            // Held by a shared pointer, so the closure sent back to the window copies a pointer
            // rather than the answer.
            auto a = std::make_shared<const planning::OverflowAnswer>(planning::SolveOverflow(q));
            // pending is false here, so an exact error now shows as a failure instead of
            // "computing".
            return [this, q, a] { showAnswer(q, *a, false); };
        } catch (...) {
            tavik::ResetFloatingPoint(); // no answer: said as a failure
            return [this] { answer_.clear(PlannerMessages::Failure()); };
        }
    });
}

QStringList OverflowView::methodTexts(const planning::OverflowAnswer& a, bool count,
                                      bool pending) const {
    QStringList each;
    for (const planning::MethodAnswer& m : a.methods) {
        const QString name = PlannerMessages::MethodName(m.method);
        if (Awaited(m, pending)) {
            each << tr("%1 计算中…").arg(name);
        } else if (m.error) {
            each << tr("%1：%2").arg(name, PlannerMessages::MethodFailure(m.error));
        } else {
            // Counts show as whole numbers and losses with six significant figures, so 0.01234567
            // shows as 0.0123457.
            each << tr("%1 %2").arg(
                name, count ? tr("%1 条").arg(static_cast<qlonglong>(m.channels)) : G(m.loss));
        }
    }
    for (QString& item : each) {
        item = Joined(item);
    }
    return each;
}

void OverflowView::showAnswer(const planning::OverflowQuestion& q,
                              const planning::OverflowAnswer& a, bool pending) {
    const bool count = q.goal == Goal::Count;
    const planning::MethodAnswer& chosen = a.chosen(q.method);
    QString result;
    QString why;
    if (Awaited(chosen, pending)) {
        result = tr("计算中…");
    } else if (chosen.error) {
        result = QStringLiteral("—");
        why = tr("%1：%2").arg(PlannerMessages::MethodName(chosen.method),
                               PlannerMessages::MethodFailure(chosen.error));
    } else {
        result = count ? tr("%1 条信道").arg(static_cast<qlonglong>(chosen.channels))
                       : tr("呼损率 %1").arg(G(chosen.loss));
    }
    const tavik::planner::OverflowMoments& m = a.moments;
    // The detail text is the methods joined with "；", a line break, then the overflow traffic's
    // mean, variance and peakedness.
    answer_.show(result,
                 methodTexts(a, count, pending).join(tr("；")) + QLatin1Char('\n') +
                     tr("溢出话务均值 %1 Erl；方差 %2；峰值因子 %3")
                         .arg(G(static_cast<double>(m.mean)), G(static_cast<double>(m.variance)),
                              G(static_cast<double>(m.peakedness))));
    // why stays empty unless the chosen method failed.
    answer_.say(why);
    answer_.sensitivity()->setOverflow(a);
    // answerRow is -1 when showQuick stood in the equivalent random group for an awaited exact
    // answer.
    answer_.pointAt(a.answerRow);
    // With no curves, the chart is cleared with the pane's current message.
    if (a.chart.curves.empty()) {
        answer_.chart()->clear(answer_.said());
    } else {
        answer_.chart()->showOverflow(a.chart, count);
    }
}
