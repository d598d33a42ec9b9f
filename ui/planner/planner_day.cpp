// The planner window's day plan: an interval file opened, the queue's
// targets and shrinkage from the fields, each interval staffed by
// DaySolver off this thread, shown in two tables and a chart.
#include "day_solver.h"
#include "day_table.h"
#include "planner.h"
#include "planner_chart.h"
#include "planner_messages.h"
#include "planner_table.h"

#include "tavik/planning/input_file.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollBar>
#include <QTableView>

#include <sstream>

namespace planning = tavik::planning;
using planning::Input;

namespace {

// The day plan's item data in the model box, which is no planning::Model.
constexpr int kDayItem = -2;

// A day has a few hundred rows; past this many the progress is shown.
constexpr qint64 kShowProgress = 10000;

// The fields of the day, in the order the form shows them.
struct DayField {
    // The planning input this field sets through readField.
    Input input;
    // Key of both the form row in rows_ and the line edit in fields_; showDayWidgets matches rows
    // against it.
    const char* key;
    // When true an empty field raises no problem and the input keeps its value from the fresh
    // Question.
    bool optional;
};
// readDayInputs reports problems in this order, so the status names the earliest faulty field of
// this list; only the period and shrinkage must be filled.
const DayField kDayFields[] = {
    {Input::Period, "dayPeriod", false},         {Input::AnswerTime, "answerTime", true},
    {Input::ServiceLevel, "serviceLevel", true}, {Input::Asa, "asa", true},
    {Input::MaxOccupancy, "maxOccupancy", true}, {Input::MaxAbandon, "maxAbandon", true},
    {Input::Shrinkage, "shrinkage", false},
};

} // namespace

// The model box item for the day carries kDayItem rather than a planning::Model value; the
// solver's results are dropped when this is false.
bool TfrmPlanner::dayChosen() const {
    return modelBox->currentData().toInt() == kDayItem;
}

// Adds the day item and its form rows, creates the solver and both table models, and wires the
// solver's signals; showDayWidgets, recomputeDay and showDayPlan use the members made here.
void TfrmPlanner::createDayRows(QGridLayout* grid) {
    modelBox->addItem(tr("日计划（区间文件）"), kDayItem);
    daySolver = new DaySolver(this);
    dayModel = new DayTableModel(this);
    dayTotalsModel = new DayTotalsModel(this);
    auto* pane = new QWidget;
    auto* line = new QHBoxLayout(pane);
    line->setContentsMargins(0, 0, 0, 0);
    dayOpenButton = new QPushButton(tr("打开(&O)…"));
    dayOpenButton->setObjectName(QStringLiteral("dayOpenButton"));
    dayFileLabel = new QLabel(tr("未打开文件"));
    dayFileLabel->setObjectName(QStringLiteral("dayFileLabel"));
    line->addWidget(dayOpenButton);
    line->addWidget(dayFileLabel, 1);
    pane->setFocusProxy(dayOpenButton);
    addRow(grid, "dayFile", tr("区间文件(&L)"), pane, {},
           tr("CSV 区间文件：每行一个区间的呼叫数与平均处理时长，可分队列"));
    addRow(grid, "dayPeriod", tr("区间长度(&P)"), new QLineEdit(QStringLiteral("1800")), tr("s"),
           tr("没有 interval_minutes 列的行所用的区间长度（秒）"));
    connect(dayOpenButton, &QPushButton::clicked, this, [this] {
        const QString path = QFileDialog::getOpenFileName(this, tr("打开区间文件"), QString(),
                                                          tr("CSV 文件 (*.csv);;所有文件 (*)"));
        // Runs whether the dialog was accepted or cancelled, before the path is looked at.
        comeBack(dayOpenButton);
        if (!path.isEmpty()) {
            openDay(path);
        }
    });

    dayProgress = new QProgressBar;
    dayProgress->setObjectName(QStringLiteral("dayProgress"));
    dayProgress->hide();
    totalsTable = new QTableView;
    totalsTable->setObjectName(QStringLiteral("totalsTable"));
    totalsTable->setModel(dayTotalsModel);
    totalsTable->verticalHeader()->hide();
    totalsTable->setTabKeyNavigation(false);
    totalsTable->setMinimumHeight(80);
    totalsTable->hide();
    // The bar shows only for runs past kShowProgress rows and only while unfinished; the result
    // handler hides it. Values are capped at 2^30 to fit QProgressBar's int, so 3,000,000,000 sets
    // a range of 1,073,741,824.
    connect(daySolver, &DaySolver::progress, this, [this](qint64 done, qint64 all) {
        if (all > kShowProgress && done < all) {
            dayProgress->setRange(0, static_cast<int>(std::min<qint64>(all, 1 << 30)));
            dayProgress->setValue(static_cast<int>(std::min<qint64>(done, 1 << 30)));
            dayProgress->show();
        }
    });
    // The bar goes first; a late result for another model is dropped; a thrown failure or any bad
    // row replaces the answer with messages and leaves both models on the last good plan;
    // otherwise both take the shared plan.
    connect(daySolver, &DaySolver::planned, this,
            [this](const std::shared_ptr<const planning::DayPlan>& plan,
                   const std::exception_ptr& failure) {
                dayProgress->hide();
                if (!dayChosen()) {
                    return; // another model since
                }
                if (failure) {
                    clearAnswer(PlannerMessages::DayFailure(failure, dayName_));
                    return;
                }
                if (plan->badRows > 0) {
                    clearAnswer(PlannerMessages::DayFaults(plan->faults, plan->badRows, dayName_));
                    return;
                }
                dayModel->setPlan(plan);
                dayTotalsModel->setPlan(plan);
                // showDayPlan clears the status line, so the rows that failed are written after
                // it.
                showDayPlan(*plan);
                QStringList failed; // the rows no count could staff, shown without figures
                for (const planning::RowFailure& f : plan->failures) {
                    failed << PlannerMessages::DayFailure(f.cause, dayName_);
                }
                status->setText(failed.join(QLatin1Char('\n')));
            });
}

void TfrmPlanner::showDayWidgets(bool day) {
    if (day) {
        for (const auto& [key, row] : rows_) {
            bool visible = key == QLatin1String("model") || key == QLatin1String("dayFile");
            for (const DayField& f : kDayFields) {
                visible = visible || key == QLatin1String(f.key);
            }
            if (key == QLatin1String("maxAbandon")) {
                // An assignment, not an or: although kDayFields lists this row, it is hidden when
                // the open file has no patience column.
                visible = dayColumns_.patience; // only callers with a patience hang up
            }
            row.label->setVisible(visible);
            row.input->setVisible(visible);
            row.unit->setVisible(visible);
        }
    } // the other models' rows are shown by showRelevantRows()
    // The day's few rows at the top of the pane rather than spread over it.
    if (auto* grid =
            qobject_cast<QGridLayout*>(rows_.at("model").label->parentWidget()->layout())) {
        // Fixed on the first call to one past the grid's last row, so the same empty row takes the
        // stretch for the day and gives it back for other models.
        if (stretchRow_ < 0) {
            stretchRow_ = grid->rowCount();
        }
        grid->setRowStretch(stretchRow_, day ? 1 : 0);
    }
    QAbstractItemModel* wanted = day ? static_cast<QAbstractItemModel*>(dayModel) : tableModel;
    if (table->model() != wanted) {
        table->setModel(wanted);
    }
    totalsTable->setVisible(day);
    if (!day) {
        dayProgress->hide();
    }
    tableLabel->setText(day ? tr("区间表(&B)") : tr("灵敏度表(&B)"));
}

// Reads the whole file, capped at planning::kDayMostBytes; Check raises a FileError after the
// read, and then the previous text, name and columns stay. Shared ownership keeps old text alive
// for a job already handed to the solver.
bool TfrmPlanner::openDay(const QString& path) {
    std::string text;
    try {
        // encodeName gives the path in the local 8-bit encoding the standard-library file takes.
        planning::InputFile file(QFile::encodeName(path).toStdString(), planning::kDayMostBytes);
        std::ostringstream all;
        all << file.stream().rdbuf();
        file.Check();
        text = all.str();
    } catch (const planning::FileError& e) {
        status->setText(PlannerMessages::FileProblem(e, path));
        return false;
    }
    dayText_ = std::make_shared<const std::string>(std::move(text));
    dayName_ = QFileInfo(path).fileName();
    std::istringstream head(*dayText_);
    // Only the header is parsed here, to learn which columns the file has; the rows are read by
    // the solver.
    dayColumns_ = planning::IntervalReader(head, {}).columns();
    dayFileLabel->setText(dayName_);
    dayFileLabel->setToolTip(path);
    // Solves at once only while the day plan is picked; otherwise the file waits until the user
    // switches to it.
    if (dayChosen()) {
        showRelevantRows();
        recompute();
    }
    return true;
}

// Builds an Erlang C staffing-count question and reports whether an answer time was typed. A
// service-level target without one counts as a missing answer time unless that field already
// failed; CheckDay's refusals use try_emplace, so a read fault on the same input wins.
bool TfrmPlanner::readDayInputs(planning::Question& base, bool& answerTime) {
    base = planning::Question{};
    base.model = planning::Model::ErlangC;
    base.goal = planning::Goal::Count;
    std::map<Input, QString> problems;
    std::vector<std::pair<Input, QString>> inOrder;
    answerTime = false;
    for (const DayField& f : kDayFields) {
        const QString key = QLatin1String(f.key);
        inOrder.emplace_back(f.input, key);
        // Without a patience column the max-abandon field is neither read nor faulted, though it
        // keeps its place in inOrder.
        if (f.input == Input::MaxAbandon && !dayColumns_.patience) {
            continue;
        }
        if (auto problem = readField(key, f.input, f.optional, base)) {
            problems[f.input] = *problem;
        } else if (f.input == Input::AnswerTime) {
            // Only a typed value that read cleanly counts; an empty optional field leaves the flag
            // false.
            answerTime = !fields_.at(key)->text().trimmed().isEmpty();
        }
    }
    if (base.serviceLevel && !answerTime && !problems.count(Input::AnswerTime)) {
        problems[Input::AnswerTime] = PlannerMessages::Missing(Input::AnswerTime);
    }
    for (const tavik::planner::DomainError& e : planning::CheckDay(base, dayColumns_)) {
        problems.try_emplace(e.input(), PlannerMessages::Refusal(e));
    }
    return reportProblems(problems, inOrder);
}

void TfrmPlanner::recomputeDay() {
    planning::Question base;
    bool answerTime = true;
    // On bad inputs any pending job is forgotten and the bar hidden, while the last plan stays on
    // show, greyed by reportProblems.
    if (!readDayInputs(base, answerTime)) {
        daySolver->forget();
        dayProgress->hide();
        return;
    }
    // Fields are checked before the file, so their marks appear even before a file is opened.
    if (!dayText_) {
        daySolver->forget();
        clearAnswer(tr("请打开区间文件"));
        return;
    }
    // The last plan stays on show until the new one comes.
    daySolver->solve({dayText_, dayName_.toStdString(), base, answerTime});
}

// Fills the summary lines from the whole file's totals, with a dash for any NaN figure, then fits
// columns, sizes the totals table and draws the chart.
void TfrmPlanner::showDayPlan(const planning::DayPlan& plan) {
    status->clear();
    setStale(false);
    const planning::QueueTotal& t = plan.totals.file;
    const auto number = [](double v, char format, int precision) {
        return std::isnan(v) ? QStringLiteral("—") : PlannerMessages::Number(v, format, precision);
    };
    if (t.peakInterval.empty()) {
        result->setText(tr("文件中没有区间"));
    } else {
        result->setText(tr("峰值 %1 名座席（%2）")
                            .arg(static_cast<qlonglong>(t.peak))
                            .arg(QString::fromStdString(t.peakInterval)));
    }
    // The ASA and its unit are not parted at the end of a line.
    const QString asa = number(t.Asa(), 'f', 2) + QChar(QChar::Nbsp) + QLatin1Char('s');
    details->setText(tr("%1 个区间；呼叫 %2 次；FTE 工时 %3；服务水平 %4；平均应答时间 %5")
                         .arg(static_cast<qlonglong>(plan.rows.size()))
                         .arg(number(t.calls, 'g', 15), number(t.fte, 'f', 2),
                              number(t.ServiceLevel(), 'g', 6), asa));
    fitColumns();
    // The totals whole, up to a few queues, beneath the intervals.
    const int shown = std::min(dayTotalsModel->rowCount(), 6);
    totalsTable->setFixedHeight(totalsTable->horizontalHeader()->sizeHint().height() +
                                shown * totalsTable->verticalHeader()->defaultSectionSize() +
                                2 * totalsTable->frameWidth() +
                                // Room for the scroll bar a narrow pane shows.
                                totalsTable->horizontalScrollBar()->sizeHint().height());
    chart->showDay(plan);
}

QString TfrmPlanner::dayCsv() const {
    // erlangb's CSV of the same day, byte for byte.
    const planning::DayPlan* plan = dayModel->plan();
    // Empty while no plan has been set on the day model.
    return plan ? QString::fromStdString(planning::DayCsv(*plan)) : QString();
}
