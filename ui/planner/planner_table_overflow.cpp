// The sensitivity table of overflow routing: an overflow group's loss by
// every method, for the groups around the answer.
#include "planner_messages.h"
#include "planner_table.h"

#include <QLocale>

#include <cmath>

namespace planning = tavik::planning;

void PlannerTableModel::setOverflow(const planning::OverflowAnswer& answer) {
    beginResetModel();
    overflow_ = true;
    rows_.clear();
    overflowRows_ = answer.rows;
    answerRow_ = answer.answerRow;
    // The channels, then a column a method: OverflowLoss + its index.
    columns_ = {Column::Count};
    for (std::size_t i = 0; i < planning::kOverflowMethods.size(); ++i) {
        columns_.push_back(static_cast<Column>(static_cast<int>(Column::OverflowLoss) + i));
    }
    endResetModel();
}

QString PlannerTableModel::overflowCell(int row, int column) const {
    const planning::OverflowRow& r = overflowRows_[static_cast<std::size_t>(row)];
    if (column == static_cast<int>(Column::Count)) {
        return QString::number(static_cast<qlonglong>(r.channels));
    }
    const double loss =
        r.loss[static_cast<std::size_t>(column - static_cast<int>(Column::OverflowLoss))];
    return std::isnan(loss) ? QString() : PlannerMessages::Number(loss, 'g', 6);
}

QString PlannerTableModel::overflowHeader(int column) const {
    if (column == static_cast<int>(Column::Count)) {
        return tr("溢出信道数");
    }
    return PlannerMessages::MethodName(planning::kOverflowMethods[static_cast<std::size_t>(
        column - static_cast<int>(Column::OverflowLoss))]);
}
