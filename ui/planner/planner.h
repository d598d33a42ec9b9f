// The planner window beside the calculator: every model of the planner
// engine, answers that follow the inputs as they are typed, the sensitivity
// table and a chart. Reached from the calculator's menu; like the memo it has
// no task-bar entry of its own.
#pragma once

#include "tavik/planning/day_plan.h"
#include "tavik/planning/overflow.h"
#include "tavik/planning/question.h"

#include <QDialog>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

class DaySolver;
class DayTableModel;
class DayTotalsModel;
class OverflowInputs;
class OverflowSolver;
class PlannerChart;
class PlannerTableModel;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTableView;

class TfrmPlanner : public QDialog {
    Q_OBJECT
public:
    explicit TfrmPlanner(QWidget* parent = nullptr);

    // The calculator's menu item: show, raise and activate, inputs kept.
    void showFromMenu();

    // The inputs a planner types, by name: "traffic", "calls", "hold",
    // "period", "channels", "loss", "retry", "sources", "answerTime",
    // "serviceLevel", "asa", "maxOccupancy", "patience", "maxAbandon",
    // "shrinkage"; overflow routing's "overflowChannels" and "overflowLoss".
    QLineEdit* field(const QString& name) const;
    // The model chosen: the box lists Erlang A beside Erlang C.
    tavik::planning::Model model() const;
    // Overflow routing, last in the model box, has a form of its own
    // (planner_overflow.cpp); model() means nothing while it is chosen.
    bool overflowChosen() const;
    // The day plan, after it (planner_day.cpp): an interval file staffed
    // interval by interval for the queue's targets, with its totals.
    bool dayChosen() const;
    // Reads the interval file at path and staffs it. False, said in the
    // status line, when it cannot be read; its rows' faults are listed
    // there as they come from the staffing.
    bool openDay(const QString& path);

    QComboBox* modelBox = nullptr;
    QComboBox* goalBox = nullptr;
    QComboBox* unitBox = nullptr; // erlangs, calls, CCS or (Erlang B) carried traffic
    QSpinBox* aroundBox = nullptr;
    QLabel* status = nullptr;
    QLabel* result = nullptr;
    QLabel* details = nullptr;
    QTableView* table = nullptr;
    PlannerTableModel* tableModel = nullptr;
    PlannerChart* chart = nullptr;
    QPushButton* copyButton = nullptr;
    QPushButton* csvButton = nullptr;
    QPushButton* imageButton = nullptr;
    OverflowInputs* overflowInputs = nullptr;
    OverflowSolver* overflowSolver = nullptr; // the exact chain, off this thread
    QLabel* tableLabel = nullptr;
    QPushButton* dayOpenButton = nullptr;
    QLabel* dayFileLabel = nullptr;
    QProgressBar* dayProgress = nullptr; // while a large day is staffed
    QTableView* totalsTable = nullptr;
    DayTableModel* dayModel = nullptr;
    DayTotalsModel* dayTotalsModel = nullptr;
    DaySolver* daySolver = nullptr; // the day's staffing, off this thread

    // Recomputes from the inputs; runs on every change.
    void recompute();
    // Copies the table's selection (or all of it) with a header row.
    void copySelection();
    // Writes the table as CSV; a failure is reported in a message box and
    // leaves any existing file as it was.
    bool saveCsv(const QString& path);
    // The same without the message box: the error text, empty on success.
    QString writeCsv(const QString& path);
    bool saveImage(const QString& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Row {
        QLabel* label;
        QWidget* input;
        QLabel* unit;
    };
    void createInputs(QGridLayout* grid);
    // The overflow form's rows, hidden while another model is chosen.
    void createOverflowRows(QGridLayout* grid);
    void showOverflowRows();
    void recomputeOverflow();
    void createDayRows(QGridLayout* grid);
    // The day plan's rows, tables and labels, or the others'.
    void showDayWidgets(bool day);
    void recomputeDay();
    // The day's targets from the fields into base; marks the bad ones.
    bool readDayInputs(tavik::planning::Question& base, bool& answerTime);
    void showDayPlan(const tavik::planning::DayPlan& plan);
    QString dayCsv() const;
    // pending: the exact chain still to come, answered apart.
    void showOverflowAnswer(const tavik::planning::OverflowQuestion& q,
                            const tavik::planning::OverflowAnswer& a, bool pending);
    void addRow(QGridLayout* grid, const QString& key, const QString& caption, QWidget* input,
                const QString& unit, const QString& tip);
    void fillGoals();
    // The traffic units of the model: Erlang B also takes a carried traffic.
    void fillUnits();
    // The question the boxes ask, without the fields' values.
    tavik::planning::Question question() const;
    void showRelevantRows();
    // Reads the shown fields into q; marks every bad one and says why of
    // the first in the status line.
    bool readInputs(tavik::planning::Question& q);
    // One field's number into q; what is wrong with it, if anything (an
    // empty optional field is fine and leaves q as it is).
    std::optional<QString> readField(const QString& key, tavik::planning::Input input,
                                     bool optional, tavik::planning::Question& q) const;
    // Marks the fields of inputs with a problem and says the first of them,
    // in the form's order; true when there is none.
    bool reportProblems(const std::map<tavik::planning::Input, QString>& problems,
                        const std::vector<std::pair<tavik::planning::Input, QString>>& inOrder);
    void markFields(const std::map<QString, bool>& bad);
    // The field an input is typed into under the current traffic unit.
    QString fieldOf(tavik::planning::Input input) const;
    void showAnswer(const tavik::planning::Question& q, const tavik::planning::Answer& a);
    void clearAnswer(const QString& why);
    // Greys the answer on show while the inputs do not hold.
    void setStale(bool stale);
    // The planner active again after a file dialog, the focus on the
    // button that opened it.
    void comeBack(QWidget* pressed);
    // Beside the calculator, within its screen's work area.
    void placeBesideCalculator();
    // Scrolls the table so that the answer's row is in its middle.
    void centreAnswer();
    // The columns across the pane, none narrower than its texts.
    void fitColumns();

    std::map<QString, Row> rows_;
    std::map<QString, QLineEdit*> fields_;
    bool placed_ = false;
    tavik::planning::OverflowQuestion overflowAsked_; // the one the solver answers
    std::shared_ptr<const std::string> dayText_;      // the day's file as read
    QString dayName_;                                 // its name in messages
    tavik::planning::IntervalColumns dayColumns_;
    int stretchRow_ = -1; // the empty row beneath the inputs that takes the day's spare room
};
