/*
 * Serves the planner's sensitivity table to Qt views as a flat item model, in one of two layouts.
 * setAnswer fills it with a question's rows and core's figure list for the model, while
 * setOverflow fills it with overflow rows and a channels column plus one column per method. Each
 * of these and clear resets the model, and overflow_ decides which row vector the counts, cells
 * and headers read. data, headerData and text all get their numbers from cell, so the view, the
 * clipboard and CSV show the same figures. text builds lines of the chosen cells, header first,
 * and for CSV it rewrites the decimal mark and quotes fields.
 */
#include "planner_table.h"

#include "planner_messages.h"
#include "tavik/planning/figures.h"

#include <QBrush>
#include <QCoreApplication>
#include <QFont>
#include <QLocale>

#include <cmath>
#include <map>
#include <set>

namespace planning = tavik::planning;
using planning::Figure;
using planning::FigureKind;
using planning::Model;

namespace {

// The window's header of each figure, by core's key.
const struct {
    const char* key;
    const char* header;
} kHeaders[] = {
    {"channels", QT_TRANSLATE_NOOP("PlannerTableModel", "信道数")},
    {"agents", QT_TRANSLATE_NOOP("PlannerTableModel", "座席数")},
    {"blocking", QT_TRANSLATE_NOOP("PlannerTableModel", "呼损率")},
    {"call_congestion", QT_TRANSLATE_NOOP("PlannerTableModel", "呼叫阻塞率")},
    {"time_congestion", QT_TRANSLATE_NOOP("PlannerTableModel", "时间阻塞率")},
    {"offered_traffic", QT_TRANSLATE_NOOP("PlannerTableModel", "总话务量 (Erl)")},
    {"lost_traffic", QT_TRANSLATE_NOOP("PlannerTableModel", "损失话务量 (Erl)")},
    {"wait_probability", QT_TRANSLATE_NOOP("PlannerTableModel", "等待概率")},
    {"abandon_probability", QT_TRANSLATE_NOOP("PlannerTableModel", "放弃率")},
    {"service_level", QT_TRANSLATE_NOOP("PlannerTableModel", "服务水平")},
    {"service_level_answered", QT_TRANSLATE_NOOP("PlannerTableModel", "接通呼叫的服务水平")},
    {"asa", QT_TRANSLATE_NOOP("PlannerTableModel", "平均应答时间 (s)")},
    {"mean_wait", QT_TRANSLATE_NOOP("PlannerTableModel", "全部呼叫的平均等待 (s)")},
    {"queue_length", QT_TRANSLATE_NOOP("PlannerTableModel", "平均队长")},
    {"occupancy", QT_TRANSLATE_NOOP("PlannerTableModel", "占用率")},
    {"scheduled", QT_TRANSLATE_NOOP("PlannerTableModel", "排班人数")},
};

// Finds the key by a linear search. The table's strings are only marked with QT_TRANSLATE_NOOP, so
// they are translated here, at call time, in the same "PlannerTableModel" context, and the header
// follows the current language.
QString Header(const Figure& figure) {
    for (const auto& h : kHeaders) {
        if (figure.key == h.key) {
            return QCoreApplication::translate("PlannerTableModel", h.header);
        }
    }
    // A figure the window has no words for yet: core's English header.
    return QString::fromUtf8(figure.header.data(), static_cast<qsizetype>(figure.header.size()));
}

// A figure's number in the locale's way, by its kind; empty where it has none.
QString FigureText(FigureKind kind, double v) {
    // NaN marks a figure with no value in that row. data shows the empty text as a dash, and
    // copies and CSV leave it empty.
    if (std::isnan(v)) {
        return {};
    }
    switch (kind) {
    case FigureKind::Count:
        // Whole counts print as integers, for example 15 gives "15". A fractional count such as
        // 12.5 gets four decimals, "12.5000" or "12,5000" depending on the locale.
        return v == std::trunc(v) ? QString::number(static_cast<qlonglong>(v))
                                  : PlannerMessages::Number(v, 'f', 4);
    case FigureKind::Erlangs:
        return PlannerMessages::Number(v, 'f', 4);
    case FigureKind::Seconds:
        return PlannerMessages::Number(v, 'f', 2);
    // Full keeps 15 significant digits, so large values stay exact in the table.
    case FigureKind::Full:
        return PlannerMessages::Number(v, 'g', 15);
    // Probability breaks out of the switch to the six-significant-digit return below, and so does
    // any value not listed.
    case FigureKind::Probability:
        break;
    }
    return PlannerMessages::Number(v, 'g', 6);
}

} // namespace

void PlannerTableModel::setAnswer(Model model, const planning::Answer& answer) {
    // The reset brackets the change so attached views drop stale indexes. Clearing overflow_
    // switches rowCount, columnCount and the headers back to rows_ and the figures.
    beginResetModel();
    overflow_ = false;
    overflowRows_.clear();
    rows_ = answer.rows;
    answerRow_ = answer.answerRow;
    // The figures are rebuilt for this model on each answer and held as shared, immutable data.
    figures_ = std::make_shared<const std::vector<Figure>>(planning::TableFigures(model));
    endResetModel();
}

// Only the rows go: overflow_ and figures_ stay, so the last question's columns and headers remain
// with no rows beneath them. answerRow_ of -1 matches no row, so nothing is highlighted.
void PlannerTableModel::clear() {
    beginResetModel();
    rows_.clear();
    overflowRows_.clear();
    answerRow_ = -1;
    endResetModel();
}

// figures_ is null before the first setAnswer and after setOverflow. The empty static list then
// gives zero columns and no keys.
const std::vector<Figure>& PlannerTableModel::figures() const {
    static const std::vector<Figure> kNone;
    return figures_ ? *figures_ : kNone;
}

QStringList PlannerTableModel::keys() const {
    QStringList keys;
    for (const Figure& f : figures()) {
        keys << QString::fromUtf8(f.key.data(), static_cast<qsizetype>(f.key.size()));
    }
    return keys;
}

// The table is flat, so a valid parent never has children.
int PlannerTableModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0
           : overflow_      ? static_cast<int>(overflowRows_.size())
                            : static_cast<int>(rows_.size());
}

int PlannerTableModel::columnCount(const QModelIndex& parent) const {
    const std::size_t columns =
        overflow_ ? 1 + planning::kOverflowMethods.size() : figures().size();
    return parent.isValid() ? 0 : static_cast<int>(columns);
}

QString PlannerTableModel::cell(int row, int column) const {
    if (overflow_) {
        return overflowCell(row, column);
    }
    static const planning::BatchAnswer kRowOnly{}; // a row's figures need no answer
    const Figure& figure = figures()[static_cast<std::size_t>(column)];
    return FigureText(figure.kind, static_cast<double>(
                                       figure.of(kRowOnly, rows_[static_cast<std::size_t>(row)])));
}

QVariant PlannerTableModel::data(const QModelIndex& index, int role) const {
    // Rejects indexes from before a reset that now lie past the current rows or columns.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount()) {
        return {};
    }
    // answerRow_ is -1 when there is no answer, so no row is marked.
    const bool answer = index.row() == answerRow_;
    switch (role) {
    case Qt::DisplayRole: {
        // A method with no figure there (the copy and the CSV leave it empty).
        const QString text = cell(index.row(), index.column());
        return text.isEmpty() ? QStringLiteral("—") : text;
    }
    case Qt::TextAlignmentRole:
        return QVariant::fromValue(Qt::AlignRight | Qt::AlignVCenter);
    case Qt::BackgroundRole:
        // The background, the accessible description and the bold font all depend on the same
        // answer test, so the highlighted row is marked in each of these ways.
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
    // Other roles and vertical headers fall back to the base class defaults.
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section >= columnCount()) {
        return QAbstractTableModel::headerData(section, orientation, role);
    }
    if (overflow_) {
        return overflowHeader(section);
    }
    return Header(figures()[static_cast<std::size_t>(section)]);
}

std::vector<QStringList> PlannerTableModel::lines(const QModelIndexList& cells) const {
    // std::map and std::set keep rows and columns in ascending order, whatever order the cells
    // were selected in.
    std::map<int, std::set<int>> chosen; // row -> columns
    // An empty selection means every cell. With no rows, only the header line results.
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
    // The columns are the union over all chosen rows, and a row without one of them gets an empty
    // field there. For example, cells (2,1), (0,3) and (2,3) give headers for columns 1 and 3,
    // then row 0 as "" and cell(0,3), then row 2 as cell(2,1) and cell(2,3).
    std::set<int> used;
    for (const auto& [row, columns] : chosen) {
        used.insert(columns.begin(), columns.end());
    }
    // Starts with the header line, so the data lines that emplace_back appends follow it.
    std::vector<QStringList> lines(1);
    for (int c : used) {
        lines[0] << headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
    }
    for (const auto& [row, columns] : chosen) {
        QStringList& line = lines.emplace_back();
        for (int c : used) {
            line << (columns.count(c) ? cell(row, c) : QString());
        }
    }
    return lines;
}

namespace {

QString CsvField(QString field) {
    // Quotes the field and doubles any quote inside it when it holds a comma, a quote, a CR or an
    // LF. For example, a"b becomes "a""b".
    if (field.contains(QLatin1Char(',')) || field.contains(QLatin1Char('"')) ||
        field.contains(QLatin1Char('\n')) || field.contains(QLatin1Char('\r'))) {
        field = QLatin1Char('"') + field.replace(QLatin1Char('"'), QStringLiteral("\"\"")) +
                QLatin1Char('"');
    }
    return field;
}

} // namespace

QString PlannerTableModel::text(const QModelIndexList& cells, QChar separator) const {
    // Only a comma separator means CSV. Any other separator, such as the tab used for the
    // clipboard, leaves the fields as the table shows them.
    const bool csv = separator == QLatin1Char(',');
    const QString mark = QLocale().decimalPoint();
    QString text;
    bool header = true;
    // Each line is copied, so its fields can be rewritten in place.
    for (QStringList line : lines(cells)) {
        if (csv) {
            for (QString& field : line) {
                if (!header) {
                    // The mark is replaced before quoting. With a comma as the decimal mark,
                    // "0,01" becomes 0.01 and needs no quotes. The header line is left as written.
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
