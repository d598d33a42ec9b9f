// The planner window's overflow routing: its rows in the input pane, the
// approximations answered at once as the planner types, and the exact
// chain's answer as it comes from OverflowSolver.
#include "overflow_inputs.h"
#include "overflow_solver.h"
#include "planner.h"
#include "planner_chart.h"
#include "planner_messages.h"
#include "planner_table.h"
#include "tavik/extended.h"

#include <QComboBox>
#include <QGridLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTableWidget>

#include <algorithm>

namespace planning = tavik::planning;
using planning::Goal;
using planning::OverflowMethod;

namespace {

// Overflow routing's item data in the model box, which is no planning::Model.
constexpr int kOverflowItem = -1;

// The largest exact chain the window solves. One solve of 200000 states
// takes 0.8 s, and the table asks one a row: larger chains would keep the
// exact column waiting for minutes. erlangb solves up to the engine's bound.
constexpr double kWindowStates = 2e5;

bool IsOverflowRow(const QString& key) {
    return key == QLatin1String("parcels") || key == QLatin1String("overflowGoal") ||
           key == QLatin1String("overflowChannels") || key == QLatin1String("overflowLoss") ||
           key == QLatin1String("method");
}

} // namespace

bool TfrmPlanner::overflowChosen() const {
    return modelBox->currentData().toInt() == kOverflowItem;
}

void TfrmPlanner::createOverflowRows(QGridLayout* grid) {
    modelBox->addItem(tr("溢出路由"), kOverflowItem);
    overflowInputs = new OverflowInputs(this);
    overflowSolver = new OverflowSolver(this);
    OverflowInputs* o = overflowInputs;
    o->parcelPane->setFocusProxy(o->parcels);
    addRow(grid, "parcels", tr("话务分组(&P)"), o->parcelPane, {},
           tr("各主群的信道数与提供给它的话务量（爱尔兰），其溢出话务一同送往溢出群；"
              "精确法至多三个分组"));
    // Level with the table's header rather than with its middle.
    rows_.at("parcels").label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    rows_.at("parcels").label->setContentsMargins(0, 4, 0, 0);
    addRow(grid, "overflowGoal", tr("求解(&S)"), o->goalBox, {}, tr("要求出的量"));
    addRow(grid, "overflowChannels", tr("溢出信道数(&N)"), o->channels, tr("条"),
           tr("溢出群的信道数（精确法须为整数）"));
    addRow(grid, "overflowLoss", tr("目标呼损率(&G)"), o->loss, {},
           tr("溢出群允许的呼损率，0 到 1 之间"));
    addRow(grid, "method", tr("计算方法(&T)"), o->methodBox, {}, tr("以大字显示其答案的方法"));
    connect(o, &OverflowInputs::changed, this, [this] {
        showRelevantRows();
        recompute();
    });
    connect(overflowSolver, &OverflowSolver::solved, this,
            [this](const planning::OverflowAnswer& a, bool failed) {
                if (!overflowChosen()) {
                    return; // another model since
                }
                if (failed) {
                    clearAnswer(PlannerMessages::Failure());
                    return;
                }
                showOverflowAnswer(overflowAsked_, a, false);
            });
}

void TfrmPlanner::showOverflowRows() {
    const bool count = overflowInputs->goal() == Goal::Count;
    for (const auto& [key, row] : rows_) {
        bool visible =
            key == QLatin1String("model") || key == QLatin1String("around") || IsOverflowRow(key);
        if (key == QLatin1String("overflowChannels")) {
            visible = !count;
        } else if (key == QLatin1String("overflowLoss")) {
            visible = count;
        }
        row.label->setVisible(visible);
        row.input->setVisible(visible);
        row.unit->setVisible(visible);
    }
}

void TfrmPlanner::recomputeOverflow() {
    planning::OverflowQuestion q;
    q.around = aroundBox->value();
    q.compare = true;
    q.chart = true;
    q.exactStates = kWindowStates;
    if (const QString why = overflowInputs->read(q); !why.isEmpty()) {
        overflowSolver->forget();
        status->setText(why);
        setStale(true);
        return;
    }
    // The approximations now, the exact chain from the solver: until it
    // answers, the rows are the chosen method's, or the equivalent random
    // group's while the exact one is awaited.
    planning::OverflowQuestion quick = q;
    quick.exactStates = 0;
    if (q.method == OverflowMethod::Exact) {
        quick.method = OverflowMethod::EquivalentRandom;
    }
    try {
        planning::OverflowAnswer a = planning::SolveOverflow(quick);
        if (q.method == OverflowMethod::Exact) {
            a.answerRow = -1;
            a.chart.marker = {planning::kNone, planning::kNone};
            if (q.goal == Goal::Figures) {
                a.chart.targets.clear(); // the line of a loss still to come
            }
        }
        showOverflowAnswer(q, a, true);
    } catch (const tavik::Error&) {
        tavik::ResetFloatingPoint();
        overflowSolver->forget();
        clearAnswer(PlannerMessages::Failure());
        return;
    }
    overflowAsked_ = q;
    overflowSolver->solve(q);
}

void TfrmPlanner::showOverflowAnswer(const planning::OverflowQuestion& q,
                                     const planning::OverflowAnswer& a, bool pending) {
    status->clear();
    setStale(false);
    const auto g = [](double v) { return PlannerMessages::Number(v, 'g', 6); };
    // The exact chain while the solver has it: the quick answer leaves it out.
    const auto awaited = [&](const planning::MethodAnswer& m) {
        return pending && m.method == OverflowMethod::Exact && m.error;
    };
    const bool count = q.goal == Goal::Count;
    QStringList each;
    for (const planning::MethodAnswer& m : a.methods) {
        const QString name = PlannerMessages::MethodName(m.method);
        if (awaited(m)) {
            each << tr("%1 计算中…").arg(name);
        } else if (m.error) {
            each << tr("%1：%2").arg(name, PlannerMessages::MethodFailure(m.error));
        } else {
            each << tr("%1 %2").arg(
                name, count ? tr("%1 条").arg(static_cast<qlonglong>(m.channels)) : g(m.loss));
        }
    }
    const planning::MethodAnswer& chosen = a.chosen(q.method);
    if (awaited(chosen)) {
        result->setText(tr("计算中…"));
    } else if (chosen.error) {
        result->setText(QStringLiteral("—"));
        status->setText(tr("%1：%2").arg(PlannerMessages::MethodName(chosen.method),
                                         PlannerMessages::MethodFailure(chosen.error)));
    } else {
        result->setText(count ? tr("%1 条信道").arg(static_cast<qlonglong>(chosen.channels))
                              : tr("呼损率 %1").arg(g(chosen.loss)));
    }
    const tavik::planner::OverflowMoments& m = a.moments;
    // A method's name and its figure are not parted at the end of a line,
    // which Chinese would break between any two characters: word joiners
    // hold them together.
    for (QString& item : each) {
        QString joined;
        for (const QChar c : item) {
            if (!joined.isEmpty()) {
                joined += QChar(0x2060);
            }
            joined += c == QLatin1Char(' ') ? QChar(QChar::Nbsp) : c;
        }
        item = joined;
    }
    details->setText(each.join(tr("；")) + QLatin1Char('\n') +
                     tr("溢出话务均值 %1 Erl；方差 %2；峰值因子 %3")
                         .arg(g(static_cast<double>(m.mean)), g(static_cast<double>(m.variance)),
                              g(static_cast<double>(m.peakedness))));
    tableModel->setOverflow(a);
    if (tableModel->rowCount() > 0) {
        const QModelIndex at = tableModel->index(std::max(a.answerRow, 0), 0);
        table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    }
    centreAnswer();
    if (a.chart.curves.empty()) {
        chart->clear(status->text());
    } else {
        chart->showOverflow(a.chart, count);
    }
}
