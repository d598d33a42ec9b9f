#include "day_table.h"

#include "planner_messages.h"

#include <QLocale>

#include <cmath>

namespace planning = tavik::planning;

namespace {

// A figure as the window or CSV writes it; a dash where the row has none.
QString Figure(double v, char format, int precision, bool csv) {
    if (std::isnan(v)) {
        return csv ? QStringLiteral("-") : QStringLiteral("—");
    }
    return csv ? QString::number(v, format, precision)
               : PlannerMessages::Number(v, format, precision);
}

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

void DayModelBase::setPlan(std::shared_ptr<const planning::DayPlan> plan) {
    beginResetModel();
    plan_ = std::move(plan);
    columns_.clear();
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
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    return header(columns_.at(static_cast<std::size_t>(section)));
}

QString DayModelBase::text(const QModelIndexList& cells, QChar separator) const {
    const bool csv = separator == QLatin1Char(',');
    int top = 0, bottom = rowCount() - 1, left = 0, right = columnCount() - 1;
    if (!cells.isEmpty()) {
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
    line([&](int c) { return header(columns_.at(static_cast<std::size_t>(c))); });
    for (int r = top; r <= bottom; ++r) {
        line([&](int c) { return cell(r, columns_.at(static_cast<std::size_t>(c)), csv); });
    }
    return out;
}

int DayTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->staffed.size());
}

void DayTableModel::layOut() {
    columns_.push_back(Interval);
    if (plan_->columns.queue) {
        columns_.push_back(Queue);
    }
    for (int c = Calls; c <= Occupancy; ++c) {
        columns_.push_back(c);
    }
    if (plan_->abandon) {
        columns_.push_back(Abandon);
    }
}

bool DayTableModel::named(int column) const {
    return column == Interval || column == Queue;
}

QString DayTableModel::header(int column) const {
    switch (column) {
    case Interval:
        return tr("区间");
    case Queue:
        return tr("队列");
    case Calls:
        return tr("呼叫数");
    case Hold:
        return tr("平均处理时长 (s)");
    case Traffic:
        return tr("话务量 (Erl)");
    case Fractional:
        return tr("精确座席数");
    case Agents:
        return tr("座席数");
    case Scheduled:
        return tr("排班人数");
    case Fte:
        return tr("FTE 工时");
    case Level:
        return tr("服务水平");
    case Asa:
        return tr("平均应答时间 (s)");
    case Occupancy:
        return tr("占用率");
    case Abandon:
        return tr("放弃率");
    }
    return {};
}

QString DayTableModel::cell(int row, int column, bool csv) const {
    const planning::Interval& in = plan_->rows.at(static_cast<std::size_t>(row));
    const planning::StaffedInterval& s = plan_->staffed.at(static_cast<std::size_t>(row));
    const planning::Figures& f = s.figures;
    switch (column) {
    case Interval:
        return QString::fromStdString(in.name);
    case Queue:
        return QString::fromStdString(in.queue);
    case Calls:
        return Figure(in.calls, 'g', 15, csv);
    case Hold:
        return Figure(in.hold, 'g', 15, csv);
    case Traffic:
        return Figure(s.traffic, 'f', 4, csv);
    case Fractional:
        return Figure(s.fractional, 'f', 4, csv);
    case Agents:
        return Figure(f.count, 'f', 0, csv);
    case Scheduled:
        return Figure(f.scheduled, 'f', 0, csv);
    case Fte:
        return Figure(planning::FteHours(s), 'f', 2, csv);
    case Level:
        return Figure(static_cast<double>(f.serviceLevel), 'g', 6, csv);
    case Asa:
        return Figure(static_cast<double>(f.asa), 'f', 2, csv);
    case Occupancy:
        return Figure(f.occupancy, 'g', 6, csv);
    case Abandon:
        return Figure(static_cast<double>(f.abandon), 'g', 6, csv);
    }
    return {};
}

int DayTotalsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() || !plan_ ? 0 : static_cast<int>(plan_->totals.queues.size()) + 1;
}

void DayTotalsModel::layOut() {
    for (int c = Name; c <= Asa; ++c) {
        columns_.push_back(c);
    }
}

bool DayTotalsModel::named(int column) const {
    return column == Name || column == PeakInterval;
}

QString DayTotalsModel::header(int column) const {
    switch (column) {
    case Name:
        return tr("合计");
    case Calls:
        return tr("呼叫数");
    case Fte:
        return tr("FTE 工时");
    case Peak:
        return tr("峰值座席数");
    case PeakInterval:
        return tr("峰值区间");
    case Level:
        return tr("服务水平");
    case Asa:
        return tr("平均应答时间 (s)");
    }
    return {};
}

const planning::QueueTotal& DayTotalsModel::total(int row, QString& name) const {
    const auto& queues = plan_->totals.queues;
    if (row < static_cast<int>(queues.size())) {
        name = QString::fromStdString(queues[static_cast<std::size_t>(row)].first);
        return queues[static_cast<std::size_t>(row)].second;
    }
    name = plan_->columns.queue ? tr("全部队列") : tr("全天");
    return plan_->totals.file;
}

QString DayTotalsModel::cell(int row, int column, bool csv) const {
    QString name;
    const planning::QueueTotal& t = total(row, name);
    switch (column) {
    case Name:
        return name;
    case Calls:
        return Figure(t.calls, 'g', 15, csv);
    case Fte:
        return Figure(t.fte, 'f', 2, csv);
    case Peak:
        return Figure(t.peak, 'f', 0, csv);
    case PeakInterval:
        return t.peakInterval.empty() ? Figure(planning::kNone, 'f', 0, csv)
                                      : QString::fromStdString(t.peakInterval);
    case Level:
        return Figure(t.ServiceLevel(), 'g', 6, csv);
    case Asa:
        return Figure(t.Asa(), 'f', 2, csv);
    }
    return {};
}
