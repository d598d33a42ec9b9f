// The planner window's answers and files.
#include "planner.h"

#include "application.h"
#include "day_solver.h"
#include "day_table.h"
#include "planner_chart.h"
#include "planner_messages.h"
#include "planner_table.h"
#include "tavik/numbers.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSaveFile>
#include <QSpinBox>
#include <QTableView>

#include <algorithm>
#include <vector>

namespace planning = tavik::planning;
using planning::Goal;
using planning::Input;
using planning::Model;
using planning::TrafficForm;

planning::Question TfrmPlanner::question() const {
    planning::Question q;
    q.model = model();
    // For a queue, index 1 is Figures; otherwise the index is cast to Goal, so the loss models'
    // box order (channels, traffic, loss) must follow Goal's order, and -1 from an empty box
    // becomes 0.
    q.goal = planning::IsQueue(q.model) && goalBox->currentIndex() == 1
                 ? Goal::Figures
                 : static_cast<Goal>(std::max(0, goalBox->currentIndex()));
    static constexpr TrafficForm kUnits[] = {TrafficForm::Erlangs, TrafficForm::Calls,
                                             TrafficForm::Ccs, TrafficForm::Carried};
    // The clamp makes -1 from an empty box erlangs and keeps any index inside kUnits.
    q.traffic.form = kUnits[std::clamp(unitBox->currentIndex(), 0, 3)];
    q.around = aroundBox->value();
    // A chart is always asked for, since the pane always shows one.
    q.chart = true;
    return q;
}

void TfrmPlanner::showRelevantRows() {
    // The day plan is checked before overflow routing, and each of them shows its own rows and
    // returns early.
    const bool day = dayChosen();
    showDayWidgets(day);
    if (day) {
        return;
    }
    if (overflowChosen()) {
        showOverflowRows();
        return;
    }
    const planning::Question q = question();
    const std::vector<Input> inputs = planning::InputsOf(q.model, q.goal, q.traffic.form);
    std::map<QString, bool> shown;
    // Every row starts hidden; then the rows named by InputsOf are shown through fieldOf(), which
    // picks the traffic field that matches the unit.
    for (const auto& [key, row] : rows_) {
        shown[key] = false;
    }
    for (const Input input : inputs) {
        shown[fieldOf(input)] = true;
    }
    // The unit chooses among the traffic's fields: shown wherever a traffic is.
    shown[QStringLiteral("unit")] = shown["traffic"] || shown["calls"] || shown["carried"];
    // The model, goal and table-range rows are always shown on the plain form.
    shown[QStringLiteral("model")] = shown[QStringLiteral("goal")] =
        shown[QStringLiteral("around")] = true;
    for (const auto& [key, visible] : shown) {
        const Row& row = rows_.at(key);
        row.label->setVisible(visible);
        row.input->setVisible(visible);
        row.unit->setVisible(visible);
    }
    const bool queue = planning::IsQueue(q.model);
    rows_.at("channels").label->setText(queue ? tr("座席数(&N)") : tr("信道数(&N)"));
    rows_.at("hold").label->setText(queue ? tr("平均处理时长(&T)") : tr("平均时长(&T)"));
    // Agents are counted as people, channels as lines.
    rows_.at("channels").unit->setText(queue ? tr("名") : tr("条"));
    // The traffic field is in CCS when the unit box is on index 2, in erlangs otherwise, including
    // under calls and carried traffic.
    rows_.at("traffic").unit->setText(unitBox->currentIndex() == 2 ? tr("CCS") : tr("Erl"));
}

void TfrmPlanner::recompute() {
    if (dayChosen()) {
        recomputeDay();
        return;
    }
    // Reached on every recompute outside the day plan, so daySolver->forget() runs as soon as
    // another form is chosen.
    daySolver->forget();
    if (overflowChosen()) {
        recomputeOverflow();
        return;
    }
    planning::Question q;
    // readInputs() marks the bad fields and fills in the status line itself, so a false return
    // just stops here and leaves the last answer as it was.
    if (!readInputs(q)) {
        return;
    }
    try {
        showAnswer(q, planning::Solve(q));
    } catch (const tavik::planner::DomainError& e) {
        // Each engine failure resets the floating-point state before the message is shown.
        tavik::ResetFloatingPoint();
        // An input the model refuses beside the others: the field is marked.
        markFields({{fieldOf(e.input()), true}});
        clearAnswer(PlannerMessages::Refusal(e));
    } catch (const tavik::planner::UnreachableTarget& e) {
        tavik::ResetFloatingPoint();
        clearAnswer(PlannerMessages::Shortfall(e));
    } catch (const tavik::Error&) {
        tavik::ResetFloatingPoint();
        clearAnswer(PlannerMessages::Failure());
    }
}

void TfrmPlanner::setStale(bool stale) {
    // A stale answer stays readable but disabled, and the chart fades to 35% opacity.
    for (QWidget* shown : {static_cast<QWidget*>(result), static_cast<QWidget*>(details),
                           static_cast<QWidget*>(table), static_cast<QWidget*>(totalsTable)}) {
        shown->setEnabled(!stale);
    }
    chart->chart()->setOpacity(stale ? 0.35 : 1.0);
}

void TfrmPlanner::clearAnswer(const QString& why) {
    // The cleared widgets are enabled again, so the dash and the reason are not greyed.
    setStale(false);
    status->setText(why);
    result->setText(QStringLiteral("—"));
    details->clear();
    tableModel->clear();
    // All three table models are emptied, so neither form keeps rows from an earlier answer.
    dayModel->clear();
    dayTotalsModel->clear();
    fitColumns();
    chart->clear(why);
}

void TfrmPlanner::showAnswer(const planning::Question& q, const planning::Answer& a) {
    status->clear();
    setStale(false);
    const auto& f = a.at;
    // Extended values are formatted with six significant digits, e.g. a blocking of 0.0123456789
    // as 0.0123457.
    const auto g = [](planning::Extended v) {
        return PlannerMessages::Number(static_cast<double>(v), 'g', 6);
    };
    QStringList extra;
    if (planning::IsQueue(q.model)) {
        // For a queue, the count goal shows the number of agents; the figures goal shows the
        // service level.
        result->setText(q.goal == Goal::Count ? tr("%1 名座席").arg(static_cast<qlonglong>(a.value))
                                              : tr("服务水平 %1").arg(g(f.serviceLevel)));
        const bool abandon = q.model == Model::ErlangA;
        // What Erlang C, which has nobody hang up, would staff for the same targets.
        if (abandon && std::isfinite(a.erlangC)) {
            extra << tr("Erlang C：%1 名").arg(static_cast<qlonglong>(a.erlangC));
        }
        extra << tr("等待概率 %1").arg(g(f.blocking));
        if (abandon) {
            extra << tr("放弃率 %1").arg(g(f.abandon));
        }
        extra << tr("服务水平 %1").arg(g(f.serviceLevel));
        if (abandon) {
            extra << tr("接通呼叫的服务水平 %1").arg(g(f.serviceLevelAnswered));
        }
        extra << tr("平均应答时间 %1 s")
                     .arg(PlannerMessages::Number(static_cast<double>(f.asa), 'f', 2));
        if (abandon) {
            extra << tr("全部呼叫的平均等待 %1 s")
                         .arg(PlannerMessages::Number(static_cast<double>(f.meanWait), 'f', 2))
                  << tr("平均队长 %1").arg(g(f.queueLength));
        }
        extra << tr("占用率 %1").arg(PlannerMessages::Number(f.occupancy, 'g', 6))
              << tr("排班 %1 人").arg(static_cast<qlonglong>(f.scheduled));
    } else {
        const QString what = q.model == Model::Engset ? tr("呼叫阻塞率") : tr("呼损率");
        switch (q.goal) {
        case Goal::Count:
            result->setText(tr("%1 条信道").arg(static_cast<qlonglong>(a.value)));
            // The fractional channel count is listed beside the whole one only when it is finite.
            if (std::isfinite(a.fractional)) {
                extra << tr("精确解 %1 条").arg(PlannerMessages::Number(a.fractional, 'f', 4));
            }
            break;
        case Goal::Traffic:
            result->setText(tr("%1 Erl").arg(PlannerMessages::Number(a.value, 'f', 4)));
            break;
        case Goal::Figures:
            result->setText(tr("%1 %2").arg(what, PlannerMessages::Number(a.value, 'g', 6)));
            break;
        }
        extra << tr("%1 %2").arg(what, g(f.blocking));
        if (q.model == Model::Retry) {
            extra << tr("含重试的总话务量 %1 Erl").arg(PlannerMessages::Number(f.offered, 'f', 4))
                  << tr("损失话务量 %1 Erl")
                         .arg(PlannerMessages::Number(static_cast<double>(f.lost), 'f', 4));
        }
        if (q.model == Model::Engset) {
            extra << tr("时间阻塞率 %1").arg(g(f.timeCongestion));
        }
        // When traffic is the goal it is already the result, so it is not repeated in the details.
        if (q.goal != Goal::Traffic) {
            const QString offered = PlannerMessages::Number(a.traffic, 'f', 4);
            // From a carried traffic, the offered traffic it implies.
            extra << (q.traffic.form == TrafficForm::Carried ? tr("提供话务量 %1 Erl").arg(offered)
                                                             : tr("话务量 %1 Erl").arg(offered));
        }
    }
    details->setText(extra.join(tr("；")));
    tableModel->setAnswer(q.model, a);
    // A current cell whenever there are rows (the table's accessibility
    // needs one), on the answer's row, whose cells describe themselves as
    // the answer. Nothing is selected, so that a copy takes the whole table.
    if (tableModel->rowCount() > 0) {
        const QModelIndex at = tableModel->index(std::max(a.answerRow, 0), 0);
        table->selectionModel()->setCurrentIndex(at, QItemSelectionModel::NoUpdate);
    }
    // centreAnswer() also refits the columns to the new texts before it scrolls.
    centreAnswer();
    chart->show(q.model, a.chart);
}

void TfrmPlanner::centreAnswer() {
    fitColumns();
    // No scroll when the model reports no answer row, i.e. a negative one.
    if (const int row = tableModel->answerRow(); row >= 0) {
        table->scrollTo(tableModel->index(row, 0), QAbstractItemView::PositionAtCenter);
    }
}

namespace {

// Each column as wide as its texts, the room left over shared out (the last
// taking the odd pixels); when the texts need more than the pane, the table
// scrolls sideways.
void FitColumns(QTableView* table) {
    QHeaderView* header = table->horizontalHeader();
    const auto* view = static_cast<const QAbstractItemView*>(table);
    const int columns = table->model()->columnCount();
    std::vector<int> widths;
    int wanted = 0;
    for (int c = 0; c < columns; ++c) {
        // Each column takes the wider of its cells' hint and its header's hint.
        widths.push_back(std::max(view->sizeHintForColumn(c), header->sectionSizeHint(c)));
        wanted += widths.back();
    }
    int extra = std::max(0, table->viewport()->width() - wanted);
    for (int c = 0; c < columns; ++c) {
        // The spare width is shared out column by column, so the remainder goes to the last: 141
        // spare pixels over two columns give 70 and then 71; a table wider than the viewport gets
        // no share and scrolls.
        const int share = extra / (columns - c);
        extra -= share;
        header->resizeSection(c, widths[static_cast<std::size_t>(c)] + share);
    }
}

} // namespace

void TfrmPlanner::fitColumns() {
    FitColumns(table);
    // The totals table is visible only under the day plan, so it is fitted only then.
    if (dayChosen()) {
        FitColumns(totalsTable);
    }
}

void TfrmPlanner::copySelection() {
    // With no selection model or no selection the list is empty, and the models then copy the
    // whole table; the day plan's rows replace the sensitivity table when it is chosen.
    const QModelIndexList cells =
        table->selectionModel() ? table->selectionModel()->selectedIndexes() : QModelIndexList();
    QApplication::clipboard()->setText(dayChosen() ? dayModel->text(cells, QLatin1Char('\t'))
                                                   : tableModel->text(cells, QLatin1Char('\t')));
}

namespace {

bool Report(QWidget* parent, const QString& path, const QString& error) {
    // An empty error text means the save succeeded and no box is shown.
    if (error.isEmpty()) {
        return true;
    }
    // The box is modal over the planner and titled with the application's title; its object name
    // lets it be found while it is open.
    QMessageBox box(QMessageBox::Warning, TApplication::instance()->title(),
                    QCoreApplication::translate("TfrmPlanner", "无法保存 %1：%2").arg(path, error),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("saveErrorBox"));
    box.exec();
    return false;
}

} // namespace

bool TfrmPlanner::saveCsv(const QString& path) {
    return Report(this, path, writeCsv(path));
}

QString TfrmPlanner::writeCsv(const QString& path) {
    // QSaveFile writes to a temporary file and replaces the target only on commit(), so a failed
    // open, a short write or a failed commit leaves any existing file untouched.
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else {
        const QByteArray bytes =
            (dayChosen() ? dayCsv() : tableModel->text({}, QLatin1Char(','))).toUtf8();
        if (file.write(bytes) != bytes.size() || !file.commit()) {
            error = file.errorString();
        }
    }
    return error;
}

bool TfrmPlanner::saveImage(const QString& path) {
    // The chart's save() returns the error text, empty on success, which Report() turns into the
    // box or true.
    return Report(this, path, chart->save(path));
}
