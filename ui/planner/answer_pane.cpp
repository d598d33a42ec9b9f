#include "answer_pane.h"

#include "day_table.h"
#include "planner_chart.h"
#include "planner_table.h"
#include "tavik/planning/day_plan.h"

#include <QEvent>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QProgressBar>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <vector>

namespace {

QLabel* NamedLabel(const char* name) {
    auto* label = new QLabel;
    label->setObjectName(QLatin1String(name));
    return label;
}

// The rows a column's width is measured on, spread over the table, beside
// the ones in view: a day of 100,000 rows is not measured whole.
constexpr int kSampled = 48;

// A table whose columns are sized from their header and a sample of rows.
class FittedTable : public QTableView {
public:
    int sampledWidth(int column) const {
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        int widest = horizontalHeader()->sectionSizeHint(column);
        const auto measure = [&](int row) {
            const QModelIndex at = model()->index(row, column);
            widest = std::max(widest, itemDelegateForIndex(at)->sizeHint(option, at).width() +
                                          (showGrid() ? 1 : 0));
        };
        const int rows = model()->rowCount();
        const int top = std::max(0, rowAt(0));
        const int bottom = rowAt(viewport()->height());
        for (int r = top; r < rows && r <= (bottom < 0 ? top + kSampled : bottom); ++r) {
            measure(r);
        }
        const int step = std::max(1, rows / kSampled);
        for (int r = 0; r < rows; r += step) {
            measure(r);
        }
        if (rows > 0) {
            measure(rows - 1);
        }
        return widest;
    }
};

// Each column as wide as its texts, the room left over shared out (the last
// taking the odd pixels); when the texts need more than the pane, the table
// scrolls sideways. Returns the width the columns want.
int FitColumns(QTableView* table) {
    QHeaderView* header = table->horizontalHeader();
    const auto* fitted = static_cast<const FittedTable*>(table);
    const int columns = table->model()->columnCount();
    std::vector<int> widths;
    int wanted = 0;
    for (int c = 0; c < columns; ++c) {
        widths.push_back(fitted->sampledWidth(c));
        wanted += widths.back();
    }
    int extra = std::max(0, table->viewport()->width() - wanted);
    for (int c = 0; c < columns; ++c) {
        const int share = extra / (columns - c);
        extra -= share;
        if (header->sectionSize(c) != widths[static_cast<std::size_t>(c)] + share) {
            header->resizeSection(c, widths[static_cast<std::size_t>(c)] + share);
        }
    }
    return wanted;
}

} // namespace

AnswerPane::AnswerPane(QObject* parent) : QObject(parent) {
    status_ = NamedLabel("status");
    status_->setStyleSheet(QStringLiteral("color: #a00000;"));
    // A long message wraps instead of widening the pane and narrowing the chart.
    status_->setWordWrap(true);
    result_ = NamedLabel("result");
    QFont big = result_->font();
    big.setPointSizeF(big.pointSizeF() * 1.6);
    big.setBold(true);
    result_->setFont(big);
    details_ = NamedLabel("details");
    details_->setWordWrap(true);

    sensitivity_ = new PlannerTableModel(this);
    day_ = new DayTableModel(this);
    dayTotals_ = new DayTotalsModel(this);
    table_ = new FittedTable;
    table_->setObjectName(QStringLiteral("table"));
    table_->setModel(sensitivity_);
    table_->verticalHeader()->hide();
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    table_->setMinimumSize(240, 160);
    // Tab leaves the table in one step; the arrows move inside it.
    table_->setTabKeyNavigation(false);
    // The answer stays in the middle when the table's height changes, to
    // the pixel rather than to the nearest whole row.
    table_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    table_->viewport()->installEventFilter(this);
    tableLabel_ = new QLabel(tr("灵敏度表(&B)"));
    tableLabel_->setBuddy(table_);

    progress_ = new QProgressBar;
    progress_->setObjectName(QStringLiteral("dayProgress"));
    progress_->hide();
    totals_ = new FittedTable;
    totals_->setObjectName(QStringLiteral("totalsTable"));
    totals_->setModel(dayTotals_);
    totals_->verticalHeader()->hide();
    totals_->setTabKeyNavigation(false);
    totals_->setMinimumHeight(80);
    totals_->hide();
    chart_ = new PlannerChart;
}

void AnswerPane::addTo(QVBoxLayout* pane) {
    pane->addWidget(status_);
    pane->addWidget(progress_);
    pane->addWidget(result_);
    pane->addWidget(details_);
    pane->addWidget(tableLabel_);
    pane->addWidget(table_, 2);
    pane->addWidget(totals_, 1);
}

void AnswerPane::say(const QString& why) {
    status_->setText(why);
}

QString AnswerPane::said() const {
    return status_->text();
}

void AnswerPane::show(const QString& answer, const QString& details) {
    status_->clear();
    setStale(false);
    setReady(true, false);
    result_->setText(answer);
    details_->setText(details);
}

void AnswerPane::setStale(bool stale) {
    for (QWidget* shown : {static_cast<QWidget*>(result_), static_cast<QWidget*>(details_),
                           static_cast<QWidget*>(table_), static_cast<QWidget*>(totals_)}) {
        shown->setEnabled(!stale);
    }
    chart_->chart()->setOpacity(stale ? 0.35 : 1.0);
    setReady(answered_, stale);
}

void AnswerPane::setReady(bool answered, bool stale) {
    const bool was = ready();
    answered_ = answered;
    stale_ = stale;
    if (ready() != was) {
        emit readyChanged(ready());
    }
}

void AnswerPane::clear(const QString& why) {
    setStale(false);
    setReady(false, false);
    status_->setText(why);
    result_->setText(QStringLiteral("—"));
    details_->clear();
    sensitivity_->clear();
    day_->clear();
    dayTotals_->clear();
    fitColumns();
    chart_->clear(why);
}

void AnswerPane::showDayTables(bool day) {
    dayShown_ = day;
    QAbstractItemModel* wanted = day ? static_cast<QAbstractItemModel*>(day_) : sensitivity_;
    if (table_->model() != wanted) {
        table_->setModel(wanted);
    }
    totals_->setVisible(day);
    if (!day) {
        progress_->hide();
    }
    tableLabel_->setText(day ? tr("区间表(&B)") : tr("灵敏度表(&B)"));
}

void AnswerPane::pointAt(int row) {
    // A current cell whenever there are rows (the table's accessibility
    // needs one), on the answer's row, whose cells describe themselves as
    // the answer. Nothing is selected, so that a copy takes the whole table.
    if (sensitivity_->rowCount() > 0) {
        const QModelIndex at = sensitivity_->index(std::max(row, 0), 0);
        table_->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    }
    centreAnswer();
}

void AnswerPane::fitTotals() {
    fitColumns();
    const int shown = std::min(dayTotals_->rowCount(), 6);
    totals_->setFixedHeight(totals_->horizontalHeader()->sizeHint().height() +
                            shown * totals_->verticalHeader()->defaultSectionSize() +
                            2 * totals_->frameWidth() +
                            // Room for the scroll bar a narrow pane shows.
                            totals_->horizontalScrollBar()->sizeHint().height());
}

QString AnswerPane::text(const QModelIndexList& cells, QChar separator) const {
    return dayShown_ ? day_->text(cells, separator) : sensitivity_->text(cells, separator);
}

QString AnswerPane::csv() const {
    if (!dayShown_) {
        return sensitivity_->text({}, QLatin1Char(','));
    }
    // erlangb's CSV of the same day, byte for byte.
    const tavik::planning::DayPlan* plan = day_->plan();
    return plan ? QString::fromStdString(tavik::planning::DayCsv(*plan)) : QString();
}

bool AnswerPane::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_->viewport() && event->type() == QEvent::Resize) {
        // After the view has fitted its scroll bars to the new size.
        QMetaObject::invokeMethod(this, &AnswerPane::centreAnswer, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
}

void AnswerPane::centreAnswer() {
    fitColumns();
    if (const int row = sensitivity_->answerRow(); row >= 0) {
        table_->scrollTo(sensitivity_->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
}

void AnswerPane::fitColumns() {
    // The pane's frame and scroll bar beside the columns.
    int wanted = FitColumns(table_) + 2 * table_->frameWidth() +
                 table_->verticalScrollBar()->sizeHint().width();
    if (dayShown_) {
        wanted = std::max(wanted, FitColumns(totals_) + 2 * totals_->frameWidth());
    }
    // An emptied table (a message in its place) keeps the panes as they are.
    if (wanted != wanted_ && table_->model()->rowCount() > 0) {
        wanted_ = wanted;
        emit tableWants(wanted);
    }
}
