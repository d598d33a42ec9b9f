// The planner window beside the calculator: every model of the planner
// engine, answers that follow the inputs as they are typed, the sensitivity
// table and a chart. Reached from the calculator's menu; like the memo it has
// no task-bar entry of its own.
//
// The model box chooses one of three pages of the form: a question of a
// model (QuestionView), overflow routing (OverflowView) or a day plan
// (DayView). The answer beneath and the chart beside are the pages' common
// AnswerPane.
#pragma once

#include "planner_view.h"

#include "tavik/planning/planner_form.h"

#include <QDialog>

class AnswerPane;
class DayView;
class OverflowView;
class PlannerView;
class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QSplitter;
class QStackedWidget;
class QVBoxLayout;
class QuestionView;

class PlannerWindow : public QDialog {
    Q_OBJECT
public:
    explicit PlannerWindow(QWidget* parent = nullptr);

    // The calculator's menu item: show, raise and activate, inputs kept.
    void showFromMenu();

    // The page on show: a question, overflow routing or the day plan.
    tavik::planning::FormView view() const;
    // The inputs a planner types on that page, by name: "traffic", "calls",
    // "hold", "period", "channels", "loss", "retry", "sources",
    // "answerTime", "serviceLevel", "asa", "maxOccupancy", "patience",
    // "maxAbandon", "shrinkage"; overflow routing's "overflowChannels" and
    // "overflowLoss"; the day's "dayPeriod" and its targets. A name the page
    // lacks gives another page's field, or none.
    QLineEdit* field(const QString& name) const;
    // Reads the interval file at path for the day plan. False, said in the
    // status line, when it cannot be read.
    bool openDay(const QString& path);
    // Whether the page on show still owes an answer from off this thread.
    bool busy() const;

    // Recomputes the page on show from its inputs; runs on every change.
    void recompute();
    // Copies the table's selection (or all of it) with a header row.
    void copySelection();
    // Plain UTF-8, or with the byte-order mark Excel needs to read it so.
    enum class CsvKind { Plain, Excel };
    // Writes the table as CSV; a failure is reported in a message box and
    // leaves any existing file as it was. A device or pipe of that name is
    // written to, never replaced.
    bool saveCsv(const QString& path, CsvKind kind = CsvKind::Plain);
    // The same without the message box: the error text, empty on success.
    QString writeCsv(const QString& path, CsvKind kind = CsvKind::Plain);
    // The chart as PNG or, for a name ending in .svg, as SVG.
    bool saveImage(const QString& path);

protected:
    // Closed, the planner stops what it computes; shown again, it restarts it.
    void done(int result) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // The panes where the planner last left them (QSettings), or the left
    // one as wide as its table needs, up to half the window (fitPanes()).
    void keepPanes();
    void fitPanes();
    // The inputs: the model box, the pages, the table's range beneath.
    QWidget* createInputs();
    QGridLayout* createModelRow();
    QGridLayout* createAroundRow();
    // The answer beneath the inputs and its buttons; the left pane.
    QWidget* createLeftPane(QWidget* inputs);
    QLayout* createButtons();
    // The save buttons' dialogs (planner_window_files.cpp).
    void askCsv(QPushButton* pressed);
    void askImage(QPushButton* pressed);
    // The fields the question and the day share show the same values.
    void shareTargets();
    // The model box's choice: its page, its model.
    void choose(int index);
    PlannerView* current() const;
    // The rows of the page on show lined up with the ones above and
    // beneath it, and the spare height shared among them.
    void layOutRows();
    // The planner active again after a file dialog, the focus on the
    // button that opened it.
    void comeBack(QWidget* pressed);
    // Beside the calculator, within its screen's work area.
    void placeBesideCalculator();

    AnswerPane* answer_ = nullptr;
    QComboBox* modelBox_ = nullptr;
    QSpinBox* aroundBox_ = nullptr;
    QStackedWidget* pages_ = nullptr;
    QuestionView* question_ = nullptr;
    OverflowView* overflow_ = nullptr;
    DayView* day_ = nullptr;
    FormRow aroundRow_; // hidden with the day
    QGridLayout* modelGrid_ = nullptr;
    QGridLayout* aroundGrid_ = nullptr;
    QVBoxLayout* column_ = nullptr; // the model's row, the pages, the table's range
    bool placed_ = false;
    bool interrupted_ = false; // closed with an answer still to come
    QString lastSaved_;        // the last file saved, for the next dialog
    QWidget* left_ = nullptr;  // the inputs, the answer and its table
    QSplitter* splitter_ = nullptr;
    bool panesPlaced_ = false; // by the planner's hand, now or before
};
