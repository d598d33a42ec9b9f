// The planner window's inputs, answers and files.
#include "planner.h"

#include "application.h"
#include "planner_chart.h"
#include "planner_rules.h"
#include "planner_table.h"
#include "tavik/numbers.h"
#include "tavik/planner/errors.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QSaveFile>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>

using planner_window::Goal;
using planner_window::Model;
using namespace planner_rules;

void TfrmPlanner::showRelevantRows() {
    // The box position is cast straight to Model, so the box must list ErlangB, Retry, ErlangC,
    // Engset in that order.
    const auto model = static_cast<Model>(modelBox->currentIndex());
    // Erlang C's goal box holds only Count and Figures, so its position 1 means Figures, not
    // Traffic. The max turns an empty box's -1 into Count.
    const auto goal = goalBox->currentIndex() == 1 && model == Model::ErlangC
                          ? Goal::Figures
                          : static_cast<Goal>(std::max(0, goalBox->currentIndex()));
    const bool queue = model == Model::ErlangC;
    // Traffic is an input unless it is the thing solved for; a queue always takes it.
    const bool needsTraffic = queue || goal != Goal::Traffic;
    const bool byCalls = unitBox->currentIndex() == 1;
    const std::map<QString, bool> shown = {
        {"unit", needsTraffic},
        {"traffic", needsTraffic && !byCalls},
        {"calls", needsTraffic && byCalls},
        {"hold", queue || (needsTraffic && byCalls)},
        {"period", needsTraffic && byCalls},
        {"channels", goal != Goal::Count},
        {"loss", !queue && goal != Goal::Figures},
        {"retry", model == Model::Retry},
        {"sources", model == Model::Engset},
        {"answerTime", queue},
        {"serviceLevel", queue && goal == Goal::Count},
        {"asa", queue && goal == Goal::Count},
        {"maxOccupancy", queue && goal == Goal::Count},
        {"shrinkage", queue},
    };
    // Label, input and unit are toggled together, so a row is never half shown.
    for (const auto& [key, visible] : shown) {
        const Row& row = rows_.at(key);
        row.label->setVisible(visible);
        row.input->setVisible(visible);
        row.unit->setVisible(visible);
    }
    rows_.at("channels").label->setText(queue ? tr("座席数(&N)") : tr("信道数(&N)"));
    rows_.at("hold").label->setText(queue ? tr("平均处理时长(&T)") : tr("平均时长(&T)"));
    // Position 2 of the unit box is CCS.
    rows_.at("traffic").unit->setText(unitBox->currentIndex() == 2 ? tr("CCS") : tr("Erl"));
}

bool TfrmPlanner::readInputs(planner_window::Inputs& in) {
    in.model = static_cast<Model>(modelBox->currentIndex());
    in.goal = in.model == Model::ErlangC && goalBox->currentIndex() == 1
                  ? Goal::Figures
                  : static_cast<Goal>(std::max(0, goalBox->currentIndex()));
    in.around = aroundBox->value();
    QString problem; // the first field's, for the status line
    // Only the first problem, in kRules order, reaches the status line. Every bad field is still
    // marked.
    const auto note = [&](const QString& why) {
        if (problem.isEmpty()) {
            problem = why;
        }
    };
    // A field's caption without its mnemonic: "呼损率(&G)" is 呼损率.
    const auto caption = [&](const char* key) {
        return rows_.at(QLatin1String(key))
            .label->text()
            .remove(QLatin1Char('&'))
            .section(QLatin1Char('('), 0, 0);
    };
    std::map<QString, double> values;
    for (const Rule& rule : kRules) {
        QLineEdit* edit = fields_.at(QLatin1String(rule.key));
        // Hidden fields are neither checked nor read, so a stale value in a hidden row can neither
        // block nor feed the answer.
        const bool shown = edit->isVisibleTo(this);
        // Only these two targets may be left blank; the other shown fields must be filled.
        const bool optional =
            rule.key == QLatin1String("asa") || rule.key == QLatin1String("maxOccupancy");
        bool bad = false;
        if (shown && !edit->text().trimmed().isEmpty()) {
            try {
                // Parsed with the locale's decimal point, so "0,5" reads as a half where the comma
                // is the separator.
                const double v = static_cast<double>(tavik::ReadReal(
                    edit->text().toStdString(), QLocale().decimalPoint().toStdString()));
                // An open end refuses the bound itself. The loss rate refuses both 0 and 1, while
                // a retry rate of 0 passes and 1 fails.
                bad = !(rule.lowOpen ? v > rule.low : v >= rule.low) ||
                      !(rule.highOpen ? v < rule.high : v <= rule.high);
                values[QLatin1String(rule.key)] = v;
                if (bad) {
                    note(tr(rule.message));
                }
            } catch (const tavik::EConvertError&) {
                bad = true;
                note(tr("%1不是数字").arg(caption(rule.key)));
            }
        } else if (shown && !optional) {
            bad = true;
            note(tr("请填写%1").arg(caption(rule.key)));
        }
        // The property is only written when it changes. Unpolish and polish are needed so a style
        // sheet keyed on a dynamic property is applied again.
        if (edit->property("invalid").toBool() != bad) {
            edit->setProperty("invalid", bad);
            edit->style()->unpolish(edit);
            edit->style()->polish(edit);
        }
    }
    if (!problem.isEmpty()) {
        // The last answer stays until the inputs are valid again: the mark
        // and the status line say what to mend.
        status->setText(problem);
        return false;
    }
    // Fields absent from values read as the fallback: 0, or 3600 s for the period.
    const auto value = [&](const char* key, double fallback = 0) {
        const auto it = values.find(QLatin1String(key));
        return it == values.end() ? fallback : it->second;
    };
    // By calls, traffic is calls × hold / period, so 120 calls of 180 s in 3600 s gives 6 Erl. One
    // CCS is a hundred call-seconds in an hour, so 144 CCS gives 144 / 36 = 4 Erl.
    switch (unitBox->currentIndex()) {
    case 1:
        in.traffic = value("calls") * value("hold") / value("period", 3600);
        break;
    case 2:
        in.traffic = value("traffic") / 36;
        break;
    default:
        in.traffic = value("traffic");
        break;
    }
    in.channels = value("channels");
    in.loss = value("loss");
    in.retry = value("retry");
    in.sources = value("sources");
    in.handlingTime = value("hold");
    in.answerTime = value("answerTime");
    in.shrinkage = value("shrinkage");
    // A blank or hidden target stays nullopt, so Solve does not aim at it.
    in.serviceLevel =
        values.count("serviceLevel") ? std::optional(value("serviceLevel")) : std::nullopt;
    in.asa = values.count("asa") ? std::optional(value("asa")) : std::nullopt;
    in.maxOccupancy =
        values.count("maxOccupancy") ? std::optional(value("maxOccupancy")) : std::nullopt;
    return true;
}

void TfrmPlanner::recompute() {
    planner_window::Inputs in;
    if (!readInputs(in)) {
        return;
    }
    try {
        // Any engine error shows its own text in the status line and clears the answer, table and
        // chart.
        showAnswer(in, planner_window::Solve(in));
    } catch (const tavik::Error& e) {
        tavik::ResetFloatingPoint();
        clearAnswer(QString::fromUtf8(e.what()));
    }
}

void TfrmPlanner::clearAnswer(const QString& why) {
    status->setText(why);
    result->setText(QStringLiteral("—"));
    details->clear();
    tableModel->clear();
    chart->clear();
}

void TfrmPlanner::showAnswer(const planner_window::Inputs& in, const planner_window::Answer& a) {
    status->clear();
    const auto& f = a.at;
    QStringList extra;
    if (in.model == Model::ErlangC) {
        // Staffing shows whole agents; the Figures goal shows the service level.
        result->setText(in.goal == Goal::Count
                            ? tr("%1 名座席").arg(static_cast<qlonglong>(a.value))
                            : tr("服务水平 %1").arg(Number(f.serviceLevel, 'g', 6)));
        extra << tr("等待概率 %1").arg(Number(f.blocking, 'g', 6))
              << tr("服务水平 %1").arg(Number(f.serviceLevel, 'g', 6))
              << tr("平均应答时间 %1 s").arg(Number(f.asa, 'f', 2))
              << tr("占用率 %1").arg(Number(f.occupancy, 'g', 6))
              << tr("排班 %1 人").arg(static_cast<qlonglong>(f.scheduled));
    } else {
        const QString what = in.model == Model::Engset ? tr("呼叫阻塞率") : tr("呼损率");
        switch (in.goal) {
        case Goal::Count:
            result->setText(tr("%1 条信道").arg(static_cast<qlonglong>(a.value)));
            // fractional stays NaN where the solver gives none, as for Engset, and the
            // exact-solution note is then left out.
            if (std::isfinite(a.fractional)) {
                extra << tr("精确解 %1 条").arg(Number(a.fractional, 'f', 4));
            }
            break;
        case Goal::Traffic:
            result->setText(tr("%1 Erl").arg(Number(a.value, 'f', 4)));
            break;
        case Goal::Figures:
            result->setText(tr("%1 %2").arg(what, Number(a.value, 'g', 6)));
            break;
        }
        extra << tr("%1 %2").arg(what, Number(f.blocking, 'g', 6));
        if (in.model == Model::Retry) {
            extra << tr("含重试的总话务量 %1 Erl").arg(Number(f.offered, 'f', 4))
                  << tr("损失话务量 %1 Erl").arg(Number(f.lost, 'f', 4));
        }
        if (in.model == Model::Engset) {
            extra << tr("时间阻塞率 %1").arg(Number(f.timeCongestion, 'g', 6));
        }
        // The offered traffic is listed only when it is not already the answer.
        if (in.goal != Goal::Traffic) {
            extra << tr("话务量 %1 Erl").arg(Number(a.traffic, 'f', 4));
        }
    }
    details->setText(extra.join(tr("；")));
    tableModel->setAnswer(in.model, a);
    // answerRow is -1 when the answer's count is not whole, and the table is then not scrolled.
    if (a.answerRow >= 0) {
        table->scrollTo(tableModel->index(a.answerRow, 0));
    }
    chart->show(in.model, a.chart);
}

void TfrmPlanner::copySelection() {
    // With no selection model the cell list is empty, and text() then gives the whole table, so
    // copying with nothing selected copies everything.
    const QModelIndexList cells =
        table->selectionModel() ? table->selectionModel()->selectedIndexes() : QModelIndexList();
    QApplication::clipboard()->setText(tableModel->text(cells, QLatin1Char('\t')));
}

namespace {

// An empty error means the save succeeded. Otherwise a modal warning names the path and the
// reason, and false is returned.
bool Report(QWidget* parent, const QString& path, const QString& error) {
    if (error.isEmpty()) {
        return true;
    }
    QMessageBox box(QMessageBox::Warning, TApplication::instance()->title(),
                    QCoreApplication::translate("TfrmPlanner", "无法保存 %1：%2").arg(path, error),
                    QMessageBox::Ok, parent);
    box.setObjectName(QStringLiteral("saveErrorBox"));
    box.exec();
    return false;
}

} // namespace

bool TfrmPlanner::saveCsv(const QString& path) {
    // QSaveFile writes beside the target and replaces it only on commit, so a failed save leaves
    // any existing file as it was.
    QSaveFile file(path);
    QString error;
    if (!file.open(QIODevice::WriteOnly)) {
        error = file.errorString();
    } else {
        // The empty cell list selects the header and every row, comma-separated and encoded as
        // UTF-8.
        const QByteArray bytes = tableModel->text({}, QLatin1Char(',')).toUtf8();
        // A short write and a failed commit are both reported with the file's error string.
        if (file.write(bytes) != bytes.size() || !file.commit()) {
            error = file.errorString();
        }
    }
    return Report(this, path, error);
}

bool TfrmPlanner::saveImage(const QString& path) {
    // chart->save returns an error text, empty on success, which Report turns into the result.
    return Report(this, path, chart->save(path));
}
