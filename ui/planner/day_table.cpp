/*
 * Two table models over one shared day plan. DayModelBase handles the model reset, the data and
 * header roles and the export as text, and asks its subclasses for headers, cells, which columns
 * hold names, and the column list through virtual methods. setPlan resets the model and has layOut
 * fill columns_, which maps each view column to an index into the core's columns. DayTableModel
 * has a row for each staffed interval, with columns from the plan's shape. DayTotalsModel has a
 * row for each queue and then one for the whole file. Both write figures through Figure, for the
 * window or for CSV.
 */
#include "day_table.h"

#include "planner_messages.h"

#include <QLocale>

#include <cmath>

namespace planning = tavik::planning;

namespace {

using planning::DayFigure;
using planning::TotalFigure;

// Quotes only a field holding a comma, a quote or a line break, doubling the quotes inside: a"b,c
// becomes "a""b,c".
QString CsvField(const QString& text) {
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) &&
        !text.contains(QLatin1Char('\n')) && !text.contains(QLatin1Char('\r'))) {
        return text;
    }
    QString quoted = text;
    quoted.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

} // namespace

QString DayModelBase::Figure(double value, planning::DayFigureKind kind, int precision, bool csv) {
    // NaN marks a figure the row lacks.
    if (std::isnan(value)) {
        return csv ? QStringLiteral("-") : QStringLiteral("—");
    }
    // The core writes the figure; the window only puts its decimal mark in.
    const QString mark = QLocale().decimalPoint();
    // The core takes a one-char mark. So CSV, or a locale mark longer than one character or beyond
    // ASCII, uses '.'; a locale writing ',' passes ','.
    const char decimal = csv || mark.size() != 1 || mark.at(0).unicode() > 0x7f
                             ? '.'
                             : static_cast<char>(mark.at(0).unicode());
    return QString::fromStdString(planning::FigureText(value, kind, precision, decimal));
}

void DayModelBase::setPlan(std::shared_ptr<const planning::DayPlan> plan) {
    // The reset brackets the change so views drop rows and columns together; columns_ is emptied
    // before layOut appends to it.
    beginResetModel();
    plan_ = std::move(plan);
    columns_.clear();
    // A null plan, as clear() gives, leaves no columns and no rows.
    if (plan_) {
        layOut();
    }
    endResetModel();
}

int DayModelBase::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant DayModelBase::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || !plan_) {
        return {};
    }
    // at() checks the bounds, so a column past columns_ throws rather than reading beyond it.
    const int column = columns_.at(static_cast<std::size_t>(index.column()));
    if (role == Qt::DisplayRole) {
        return cell(index.row(), column, false);
    }
    if (role == Qt::TextAlignmentRole) {
        // Names to the left, figures to the right.
        return named(column) ? QVariant(Qt::AlignLeft | Qt::AlignVCenter)
                             : QVariant(Qt::AlignRight | Qt::AlignVCenter);
    }
    return {};
}

QVariant DayModelBase::headerData(int section, Qt::Orientation orientation, int role) const {
    // Anything but horizontal display text goes to the base class.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return header(columns_.at(static_cast<std::size_t>(section)));
}

QString DayModelBase::text(const QModelIndexList& cells, QChar separator) const {
    // A comma separator switches to CSV: '.' for numbers, '-' for a missing figure, fields quoted
    // where needed.
    const bool csv = separator == QLatin1Char(',');
    // With no cells given, everything is written; an empty model has bottom -1 and gives the
    // header line alone.
    int top = 0, bottom = rowCount() - 1, left = 0, right = columnCount() - 1;
    if (!cells.isEmpty()) {
        // The cells' bounding rectangle is written, unselected cells within it too: cells (2,1)
        // and (4,3) give rows 2 to 4, columns 1 to 3. The start values exceed any row or column.
        top = left = 1 << 30;
        bottom = right = -1;
        for (const QModelIndex& i : cells) {
            top = std::min(top, i.row());
            bottom = std::max(bottom, i.row());
            left = std::min(left, i.column());
            right = std::max(right, i.column());
        }
    }
    QString out;
    const auto line = [&](const auto& at) {
        for (int c = left; c <= right; ++c) {
            out += (c > left ? QString(separator) : QString()) + (csv ? CsvField(at(c)) : at(c));
        }
        out += QLatin1Char('\n');
    };
    // The header line always comes first, limited to the same columns.
    line([&](int c) { return header(columns_.at(static_cast<std::size_t>(c))); });
    for (int r = top; r <= bottom; ++r) {
        line([&](int c) { return cell(r, columns_.at(static_cast<std::size_t>(c)), csv); });
    }
    return out;
}

int DayTableModel::rowCount(const QModelIndex& parent) const {
    // One row for each entry of plan_->staffed.
    return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->staffed.size());
}

void DayTableModel::layOut() {
    // Called only with plan_ set; the columns depend on the plan's shape.
    figures_ = planning::DayColumns(plan_->shape);
    for (std::size_t c = 0; c < figures_.size(); ++c) {
        columns_.push_back(static_cast<int>(c));
    }
}

bool DayTableModel::named(int column) const {
    return figures_.at(static_cast<std::size_t>(column)).kind == planning::DayFigureKind::Name;
}

QString DayTableModel::header(int column) const {
    switch (figures_.at(static_cast<std::size_t>(column)).figure) {
    case DayFigure::Interval:
        return tr("区间");
    case DayFigure::Queue:
        return tr("队列");
    case DayFigure::Calls:
        return tr("呼叫数");
    case DayFigure::Hold:
        return tr("平均处理时长 (s)");
    case DayFigure::Factor:
        return tr("并发系数");
    case DayFigure::Traffic:
        return tr("话务量 (Erl)");
    case DayFigure::Fractional:
        return tr("精确座席数");
    case DayFigure::Agents:
        return tr("座席数");
    case DayFigure::Scheduled:
        return tr("排班人数");
    case DayFigure::FteHours:
        return tr("FTE 工时");
    case DayFigure::ServiceLevel:
        return tr("服务水平");
    case DayFigure::Asa:
        return tr("平均应答时间 (s)");
    case DayFigure::Occupancy:
        return tr("占用率");
    case DayFigure::Abandon:
        return tr("放弃率");
    case DayFigure::DynamicServiceLevel:
        return tr("实际服务水平");
    case DayFigure::DynamicWait:
        return tr("实际等待概率");
    case DayFigure::DynamicAsa:
        return tr("实际平均应答时间 (s)");
    case DayFigure::DynamicAbandon:
        return tr("实际放弃率");
    case DayFigure::DynamicOccupancy:
        return tr("实际占用率");
    case DayFigure::QueueAtEnd:
        return tr("区间末排队数");
    }
    return {};
}

QString DayTableModel::cell(int row, int column, bool csv) const {
    const auto at = static_cast<std::size_t>(row);
    const planning::DayColumn& c = figures_.at(static_cast<std::size_t>(column));
    if (c.kind == planning::DayFigureKind::Name) {
        // A name comes from the input row alone; a figure needs the row and its staffing at the
        // same index.
        return QString::fromStdString(planning::DayName(c.figure, plan_->rows.at(at)));
    }
    return Figure(planning::DayValue(c.figure, plan_->rows.at(at), plan_->staffed.at(at)), c.kind,
                  c.precision, csv);
}

int DayTotalsModel::rowCount(const QModelIndex& parent) const {
    // The extra row is the file's total, after the queues.
    return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->totals.queues.size()) + 1;
}

void DayTotalsModel::layOut() {
    for (std::size_t c = 0; c < planning::TotalColumns().size(); ++c) {
        columns_.push_back(static_cast<int>(c));
    }
}

bool DayTotalsModel::named(int column) const {
    return planning::TotalColumns().at(static_cast<std::size_t>(column)).kind ==
           planning::DayFigureKind::Name;
}

QString DayTotalsModel::header(int column) const {
    switch (planning::TotalColumns().at(static_cast<std::size_t>(column)).figure) {
    case TotalFigure::Name:
        return tr("合计");
    case TotalFigure::Calls:
        return tr("呼叫数");
    case TotalFigure::FteHours:
        return tr("FTE 工时");
    case TotalFigure::PeakAgents:
        return tr("峰值座席数");
    case TotalFigure::PeakInterval:
        return tr("峰值区间");
    case TotalFigure::ServiceLevel:
        return tr("服务水平");
    case TotalFigure::Asa:
        return tr("平均应答时间 (s)");
    case TotalFigure::DynamicServiceLevel:
        return tr("实际服务水平");
    case TotalFigure::DynamicAsa:
        return tr("实际平均应答时间 (s)");
    case TotalFigure::BelowTarget:
        return tr("低于目标的区间数");
    }
    return {};
}

const planning::QueueTotal& DayTotalsModel::total(int row, QString& name) const {
    const auto& queues = plan_->totals.queues;
    if (row < static_cast<int>(queues.size())) {
        name = QString::fromStdString(queues[static_cast<std::size_t>(row)].first);
        return queues[static_cast<std::size_t>(row)].second;
    }
    // Past the queues comes the file's total, its label chosen by whether the file has a queue
    // column.
    name = plan_->columns.queue ? tr("全部队列") : tr("全天");
    return plan_->totals.file;
}

QString DayTotalsModel::cell(int row, int column, bool csv) const {
    QString name;
    const planning::QueueTotal& t = total(row, name);
    const planning::TotalColumn& c = planning::TotalColumns().at(static_cast<std::size_t>(column));
    switch (c.figure) {
    case TotalFigure::Name:
        return name;
    case TotalFigure::PeakInterval:
        // With no peak interval, the cell gets the same missing mark Figure writes for kNone.
        return t.peakInterval.empty() ? Figure(planning::kNone, c.kind, 0, csv)
                                      : QString::fromStdString(t.peakInterval);
    default:
        // Every other figure comes from TotalValue with the column's own kind and precision.
        return Figure(planning::TotalValue(c.figure, t), c.kind, c.precision, csv);
    }
}
