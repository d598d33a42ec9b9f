#include "planner_table.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QLocale>

#include <map>
#include <set>

using tavik::planning::Figures;
using tavik::planning::Model;

void PlannerTableModel::setAnswer(Model model, const tavik::planning::Answer& answer) {
    beginResetModel();
    overflow_ = false;
    overflowRows_.clear();
    model_ = model;
    rows_ = answer.rows;
    answerRow_ = answer.answerRow;
    switch (model) {
    case Model::ErlangB:
        columns_ = {Column::Count, Column::Blocking};
        break;
    case Model::Retry:
        columns_ = {Column::Count, Column::Blocking, Column::Offered, Column::Lost};
        break;
    case Model::Engset:
        columns_ = {Column::Count, Column::Blocking, Column::Time};
        break;
    case Model::ErlangC:
        columns_ = {Column::Count, Column::Blocking,  Column::Level,
                    Column::Asa,   Column::Occupancy, Column::Scheduled};
        break;
    case Model::ErlangA:
        columns_ = {Column::Count,         Column::Blocking, Column::Abandon,  Column::Level,
                    Column::LevelAnswered, Column::Asa,      Column::MeanWait, Column::QueueLength,
                    Column::Occupancy,     Column::Scheduled};
        break;
    }
    endResetModel();
}

void PlannerTableModel::clear() {
    beginResetModel();
    rows_.clear();
    overflowRows_.clear();
    answerRow_ = -1;
    endResetModel();
}

int PlannerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0
           : overflow_      ? static_cast<int>(overflowRows_.size())
                            : static_cast<int>(rows_.size());
}

int PlannerTableModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QString PlannerTableModel::cell(int row, Column column) const {
    if (overflow_) {
        return overflowCell(row, static_cast<int>(column));
    }
    const Figures& f = rows_[static_cast<std::size_t>(row)];
    QLocale locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const auto probability = [&](tavik::planning::Real v) {
        return locale.toString(static_cast<double>(v), 'g', 6);
    };
    switch (column) {
    case Column::Count:
        return QString::number(static_cast<qlonglong>(f.count));
    case Column::Blocking:
        return probability(f.blocking);
    case Column::Time:
        return probability(f.timeCongestion);
    case Column::Offered:
        return locale.toString(f.offered, 'f', 4);
    case Column::Lost:
        return locale.toString(static_cast<double>(f.lost), 'f', 4);
    case Column::Abandon:
        return probability(f.abandon);
    case Column::Level:
        return probability(f.serviceLevel);
    case Column::LevelAnswered:
        return probability(f.serviceLevelAnswered);
    case Column::Asa:
        return locale.toString(static_cast<double>(f.asa), 'f', 2);
    case Column::MeanWait:
        return locale.toString(static_cast<double>(f.meanWait), 'f', 2);
    case Column::QueueLength:
        return probability(f.queueLength);
    case Column::Occupancy:
        return locale.toString(f.occupancy, 'g', 6);
    case Column::Scheduled:
        return QString::number(static_cast<qlonglong>(f.scheduled));
    case Column::OverflowLoss:
        break;
    }
    return {};
}

QVariant PlannerTableModel::data(const QModelIndex& index, int role) const {
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    const bool answer = index.row() == answerRow_;
    switch (role) {
    case Qt::DisplayRole: {
        // A method with no figure there (the copy and the CSV leave it empty).
        const QString text = cell(index.row(), columns_[static_cast<std::size_t>(index.column())]);
        return text.isEmpty() ? QStringLiteral("—") : text;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        return answer ? QVariant(QBrush(QColor(255, 236, 150))) : QVariant();
    case Qt::AccessibleDescriptionRole:
        return answer ? QVariant(tr("答案")) : QVariant();
    case Qt::FontRole:
        if (answer) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant PlannerTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (overflow_) {
        return overflowHeader(static_cast<int>(columns_[static_cast<std::size_t>(section)]));
    }
    const bool queue = tavik::planning::IsQueue(model_);
    switch (columns_[static_cast<std::size_t>(section)]) {
    case Column::Count:
        return queue ? tr("座席数") : tr("信道数");
    case Column::Blocking:
        return queue ? tr("等待概率") : model_ == Model::Engset ? tr("呼叫阻塞率") : tr("呼损率");
    case Column::Time:
        return tr("时间阻塞率");
    case Column::Offered:
        return tr("总话务量 (Erl)");
    case Column::Lost:
        return tr("损失话务量 (Erl)");
    case Column::Abandon:
        return tr("放弃率");
    case Column::Level:
        return tr("服务水平");
    case Column::LevelAnswered:
        return tr("接通呼叫的服务水平");
    case Column::Asa:
        return tr("平均应答时间 (s)");
    case Column::MeanWait:
        return tr("全部呼叫的平均等待 (s)");
    case Column::QueueLength:
        return tr("平均队长");
    case Column::Occupancy:
        return tr("占用率");
    case Column::Scheduled:
        return tr("排班人数");
    case Column::OverflowLoss:
        break;
    }
    return {};
}

std::vector<QStringList> PlannerTableModel::lines(const QModelIndexList& cells) const {
    std::map<int, std::set<int>> chosen; // row -> columns
    if (cells.isEmpty()) {
        for (int r = 0; r < rowCount(); ++r) {
            for (int c = 0; c < columnCount(); ++c) {
                chosen[r].insert(c);
            }
        }
    }
    for (const QModelIndex& i : cells) {
        chosen[i.row()].insert(i.column());
    }
    std::set<int> used;
    for (const auto& [row, columns] : chosen) {
        used.insert(columns.begin(), columns.end());
    }
    std::vector<QStringList> lines(1);
    for (int c : used) {
        lines[0] << headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    for (const auto& [row, columns] : chosen) {
        QStringList& line = lines.emplace_back();
        for (int c : used) {
            line << (columns.count(c) ? cell(row, columns_[static_cast<std::size_t>(c)])
                                      : QString());
        }
    }
    return lines;
}

namespace {

QString CsvField(QString field) {
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
        field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
        field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                QLatin1Char('"');
    }
    return field;
}

} // namespace

QString PlannerTableModel::text(const QModelIndexList& cells, QChar separator) const {
    const bool csv = separator == QLatin1Char(',');
    const QString mark = QLocale().decimalPoint();
    QString text;
    bool header = true;
    for (QStringList line : lines(cells)) {
        if (csv) {
            for (QString& field : line) {
                if (!header) {
                    field.replace(mark, QStringLiteral(".")); // numbers read the same everywhere
                }
                field = CsvField(field);
            }
        }
        text += line.join(separator) + QLatin1Char('\n');
        header = false;
    }
    return text;
}
