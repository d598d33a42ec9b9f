// The planner window's two panes: the left one (inputs, answer, table) as
// wide as its table needs, up to half the window, until the planner drags
// the handle; then where it was left, in this window and the next.
#include "answer_pane.h"
#include "planner_chart.h"
#include "planner_window.h"

#include <QLayout>
#include <QSettings>
#include <QSplitter>

#include <algorithm>

void PlannerWindow::keepPanes() {
    // Where the planner last left the panes; else each table's width decides.
    QSettings settings(QStringLiteral("tavik"), QStringLiteral("planner"));
    const QByteArray kept = settings.value(QStringLiteral("panes")).toByteArray();
    panesPlaced_ = !kept.isEmpty() && splitter_->restoreState(kept);
    connect(splitter_, &QSplitter::splitterMoved, this, [this] {
        panesPlaced_ = true;
        QSettings moved(QStringLiteral("tavik"), QStringLiteral("planner"));
        moved.setValue(QStringLiteral("panes"), splitter_->saveState());
    });
    connect(answer_, &AnswerPane::tableWants, this, &PlannerWindow::fitPanes);
}

void PlannerWindow::fitPanes() {
    const QList<int> sizes = splitter_->sizes();
    const int both = sizes.value(0) + sizes.value(1);
    if (panesPlaced_ || both <= 0) {
        return;
    }
    // The table's columns whole, up to half the window; never narrower than
    // the inputs and buttons need.
    const QMargins margins = left_->layout()->contentsMargins();
    const int wanted = answer_->tableWanted() + margins.left() + margins.right();
    const int floor = std::min(left_->sizeHint().width(), both / 2);
    const int width =
        std::max({floor, left_->minimumSizeHint().width(), std::min(wanted, both / 2)});
    if (width != sizes.value(0)) {
        splitter_->setSizes({width, both - width});
    }
}

void PlannerWindow::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    // Once the splitter has its new width.
    QMetaObject::invokeMethod(this, &PlannerWindow::fitPanes, Qt::QueuedConnection);
}
