// A page of the planner's form: its rows of label, input and unit, laid out
// in a grid, the fields read as numbers and the bad ones marked, with the
// answer shown in the pane all pages share. The window shows one page at a
// time (QuestionView, OverflowView, DayView) and recomputes it on a change.
#pragma once

#include "tavik/planning/question.h"

#include <QWidget>

#include <map>
#include <optional>
#include <utility>
#include <vector>

class AnswerPane;
class QGridLayout;
class QLabel;
class QLineEdit;

// One row of a form: the label, whose letter reaches the input, and the unit.
struct FormRow {
    QLabel* label = nullptr;
    QWidget* input = nullptr;
    QLabel* unit = nullptr;

    void setVisible(bool visible) const;
};

// Adds a row at the bottom of grid; the input is named key.
FormRow AddFormRow(QGridLayout* grid, const QString& key, const QString& caption, QWidget* input,
                   const QString& unit, const QString& tip);

class PlannerView : public QWidget {
    Q_OBJECT
public:
    explicit PlannerView(AnswerPane& answer, QWidget* parent = nullptr);

    // The page's field named key, or none.
    QLineEdit* field(const QString& key) const;
    QGridLayout* grid() const { return grid_; }

    // Reads the inputs and shows their answer, or says what to mend.
    virtual void recompute() = 0;
    // Another page is chosen: an answer still to come is dropped.
    virtual void leave() {}
    // Whether an answer is still to come from off the window's thread.
    virtual bool busy() const { return false; }

signals:
    // An input changed: the window recomputes the page if it is on show.
    void changed();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

    void addRow(const QString& key, const QString& caption, QWidget* input, const QString& unit,
                const QString& tip);
    // A number field of the planner's, by key, with its caption, unit, tip
    // and default.
    void addField(const char* key);
    const FormRow& row(const QString& key) const { return rows_.at(key); }

    // One field's number into q; what is wrong with it, if anything (an
    // empty optional field is fine and leaves q as it is).
    std::optional<QString> readField(const QString& key, tavik::planning::Input input,
                                     bool optional, tavik::planning::Question& q) const;
    // Marks the fields of inputs with a problem and says the first of them,
    // in the form's order; true when there is none.
    bool reportProblems(const std::map<tavik::planning::Input, QString>& problems,
                        const std::vector<std::pair<tavik::planning::Input, QString>>& inOrder);
    void markFields(const std::map<QString, bool>& bad);

    AnswerPane& answer_;
    std::map<QString, FormRow> rows_;
    std::map<QString, QLineEdit*> fields_;

private:
    QGridLayout* grid_ = nullptr;
};
