// The planner's sensitivity table: the answer and the counts around it,
// with every figure of the model, the answer's row highlighted.
#pragma once

#include "planner_solve.h"

#include <QAbstractTableModel>
#include <QString>

class PlannerTableModel : public QAbstractTableModel {
    Q_OBJECT
public:
    using QAbstractTableModel::QAbstractTableModel;

    void setAnswer(planner_window::Model model, const planner_window::Answer& answer);
    void clear();
    int answerRow() const { return answerRow_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

    // The header and the given cells (all when empty) as tab- or
    // comma-separated lines, for the clipboard and CSV files.
    QString text(const QModelIndexList& cells, QChar separator) const;

private:
    enum class Column { Count, Blocking, Time, Offered, Lost, Level, Asa, Occupancy, Scheduled };
    QString cell(int row, Column column) const;

    planner_window::Model model_ = planner_window::Model::ErlangB;
    std::vector<planner_window::Figures> rows_;
    std::vector<Column> columns_;
    int answerRow_ = -1;
};
