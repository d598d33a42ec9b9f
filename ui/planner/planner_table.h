// The planner's sensitivity table: the answer and the counts around it,
// with every figure of the model, the answer's row highlighted.
#pragma once

#include "tavik/planning/figures.h"
#include "tavik/planning/overflow.h"
#include "tavik/planning/question.h"

#include <QAbstractTableModel>
#include <QString>

#include <memory>
#include <vector>

class PlannerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setAnswer(tavik::planning::Model model, const tavik::planning::Answer& answer);
    // Overflow routing: the groups around the answer, each method's loss
    // beside them (planner_table_overflow.cpp).
    void setOverflow(const tavik::planning::OverflowAnswer& answer);
    void clear();
    int answerRow() const { return answerRow_; }
    // A question's columns as core's figure keys, in order ("channels",
    // "blocking", ...); none for the overflow's table, which core does not
    // describe.
    QStringList keys() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The header and the given cells (all when empty) as lines: tab-separated
    // for the clipboard, numbers as the locale writes them; or with ',' as
    // CSV, numbers with "." whatever the locale and fields quoted where they
    // hold a comma, a quote or a line break.
    QString text(const QModelIndexList& cells, QChar separator) const;

private:
    const std::vector<tavik::planning::Figure>& figures() const;
    QString cell(int row, int column) const;
    QString overflowCell(int row, int column) const;
    QString overflowHeader(int column) const;
    // Rows of cells, header first: every cell when cells is empty.
    std::vector<QStringList> lines(const QModelIndexList& cells) const;

    std::vector<tavik::planning::Figures> rows_;
    std::vector<tavik::planning::OverflowRow> overflowRows_; // instead of rows_
    bool overflow_ = false;
    // A question's columns, as core lays them out.
    std::shared_ptr<const std::vector<tavik::planning::Figure>> figures_;
    int answerRow_ = -1;
};
