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
    // The channels, then a column a method in kOverflowMethods' order.
    figures_.reset();
    endResetModel();
}

QString PlannerTableModel::overflowCell(int row, int column) const {
    const planning::OverflowRow& r = overflowRows_[static_cast<std::size_t>(row)];
    if (column == 0) {
        return QString::number(static_cast<qlonglong>(r.channels));
    }
    const double loss = r.loss[static_cast<std::size_t>(column - 1)];
    return std::isnan(loss) ? QString() : PlannerMessages::Number(loss, 'g', 6);
}

QString PlannerTableModel::overflowHeader(int column) const {
    if (column == 0) {
        return tr("溢出信道数");
    }
    return PlannerMessages::MethodName(
        planning::kOverflowMethods[static_cast<std::size_t>(column - 1)]);
}
