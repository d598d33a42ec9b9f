// The planner's answer as every view shows it: the status line, the answer
// in large type with its details, the table (a question's sensitivity rows,
// or a day's intervals with their totals beneath), the progress of a long
// staffing and the chart. The window lays the widgets out; the views say
// what to show through this.
#pragma once

#include <QObject>
#include <QString>

class DayTableModel;
class DayTotalsModel;
class PlannerChart;
class PlannerTableModel;
class QLabel;
class QModelIndex;
class QProgressBar;
class QTableView;
class QVBoxLayout;
template <typename T> class QList;
using QModelIndexList = QList<QModelIndex>;

class AnswerPane : public QObject {
    Q_OBJECT
public:
    explicit AnswerPane(QObject* parent = nullptr);

    // Adds the widgets beneath the inputs, in the order they show; the
    // chart goes beside them (chart()).
    void addTo(QVBoxLayout* pane);
    PlannerChart* chart() const { return chart_; }
    QTableView* table() const { return table_; }
    QProgressBar* progress() const { return progress_; }
    PlannerTableModel* sensitivity() const { return sensitivity_; }
    DayTableModel* day() const { return day_; }
    DayTotalsModel* dayTotals() const { return dayTotals_; }

    // The status line: why there is no answer, or what to mend.
    void say(const QString& why);
    QString said() const;
    // A new answer: no complaint, not greyed, the large type and details.
    void show(const QString& answer, const QString& details);
    // No answer, and why: the tables and the chart emptied.
    void clear(const QString& why);
    // Greys the answer on show while the inputs do not hold.
    void setStale(bool stale);
    // The day's intervals and totals, or the sensitivity table.
    void showDayTables(bool day);
    // The table's current cell on the answer's row, which is scrolled into
    // the middle.
    void pointAt(int row);
    // The totals whole, up to a few queues, beneath the intervals.
    void fitTotals();
    // Whether an answer of the inputs on show is there to copy and save:
    // shown, and not greyed.
    bool ready() const { return answered_ && !stale_; }
    // The table on show as text: the cells given, or all of them.
    QString text(const QModelIndexList& cells, QChar separator) const;
    // As a CSV file: the day's intervals, then its totals after an empty line.
    QString csv() const;
    // The width the table on show needs for its columns whole.
    int tableWanted() const { return wanted_; }

signals:
    void tableWants(int width);

signals:
    void readyChanged(bool ready);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setReady(bool answered, bool stale);
    void centreAnswer();
    // The columns across the pane, none narrower than its texts.
    void fitColumns();

    QLabel* status_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* details_ = nullptr;
    QLabel* tableLabel_ = nullptr;
    QTableView* table_ = nullptr;
    QTableView* totals_ = nullptr;
    QProgressBar* progress_ = nullptr; // while a large day is staffed
    PlannerChart* chart_ = nullptr;
    PlannerTableModel* sensitivity_ = nullptr;
    DayTableModel* day_ = nullptr;
    DayTotalsModel* dayTotals_ = nullptr;
    bool dayShown_ = false;
    bool answered_ = false; // an answer on show, stale or not
    bool stale_ = false;
    int wanted_ = 0;
};
