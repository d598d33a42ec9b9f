/*
 * A planner view for a file of a day's intervals. open reads the file whole into a shared string
 * and learns its columns, which decide whether the abandon row shows and which fields are read.
 * recompute checks the inputs, greys the answer on show, and hands PlanDay to a LatestJob with
 * copies of the text, name, question and chart width. Progress comes back through showProgress,
 * and a finished plan through planned, which fills the answer pane's day tables, chart and status.
 * leave forgets the job under way and hides the progress.
 */
#include "day_view.h"

#include "tavik/planning/catalogue.h"

#include "answer_pane.h"
#include "day_table.h"
#include "latest_job.h"
#include "planner_chart.h"
#include "planner_messages.h"
#include "tavik/extended.h"
#include "tavik/planning/input_file.h"
#include "tavik/planning/planner_form.h"

#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace planning = tavik::planning;
using planning::Input;

namespace {

// A day has a few hundred rows; past this many the progress is shown.
constexpr qint64 kShowProgress = 10000;

// The field of each of the day's inputs: the catalogue's, but for the
// day's own interval length.
QString KeyOf(Input input) {
    // The interval length is the view's own dayPeriod field, not the catalogue's.
    if (input == Input::Period) {
        return QStringLiteral("dayPeriod");
    }
    // A string_view need not end in a null, so its length is passed with it.
    const std::string_view key = planning::EntryOf(input).window;
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

} // namespace

DayView::DayView(AnswerPane& answer, QWidget* parent) : PlannerView(answer, parent) {
    job_ = new LatestJob(this);
    createFileRow();
    addRow("dayPeriod", tr("区间长度(&P)"), new QLineEdit(QStringLiteral("1800")), tr("s"),
           tr("没有 interval_minutes 列的行所用的区间长度（秒）"));
    for (const char* key :
         {"answerTime", "serviceLevel", "asa", "maxOccupancy", "maxAbandon", "shrinkage"}) {
        addField(key);
    }
    // The day's few rows at the top of the page rather than spread over it.
    grid()->setRowStretch(grid()->rowCount(), 1);
    // With no file open yet, columns_ holds its defaults.
    showRows();
}

void DayView::createFileRow() {
    auto* pane = new QWidget;
    auto* line = new QHBoxLayout(pane);
    line->setContentsMargins(0, 0, 0, 0);
    openButton_ = new QPushButton(tr("打开(&O)…"));
    openButton_->setObjectName(QStringLiteral("dayOpenButton"));
    fileLabel_ = new QLabel(tr("未打开文件"));
    fileLabel_->setObjectName(QStringLiteral("dayFileLabel"));
    line->addWidget(openButton_);
    line->addWidget(fileLabel_, 1);
    // Focus given to the row's pane goes on to the button.
    pane->setFocusProxy(openButton_);
    addRow("dayFile", tr("区间文件(&L)"), pane, {},
           tr("CSV 区间文件：每行一个区间的呼叫数与平均处理时长，可分队列"));
    connect(openButton_, &QPushButton::clicked, this, [this] { emit openWanted(openButton_); });
}

void DayView::showRows() {
    row("maxAbandon").setVisible(columns_.patience); // only callers with a patience hang up
}

void DayView::leave() {
    // Hidden here as well, since a forgotten job reports no more progress.
    job_->forget();
    answer_.progress()->hide();
}

bool DayView::busy() const {
    return job_->busy();
}

bool DayView::open(const QString& path) {
    std::string text;
    try {
        // A FileError anywhere in opening, reading or the check leaves the file open before in
        // place and says why on the status line.
        planning::InputFile file(QFile::encodeName(path).toStdString(), planning::kDayMostBytes);
        std::ostringstream all;
        all << file.stream().rdbuf();
        file.Check();
        text = all.str();
    } catch (const planning::FileError& e) {
        answer_.say(PlannerMessages::FileProblem(e, path));
        return false;
    }
    // Replaced only after a whole read; shared, so a running job keeps the text it was given.
    text_ = std::make_shared<const std::string>(std::move(text));
    path_ = path;
    name_ = QFileInfo(path).fileName();
    std::istringstream head(*text_);
    // Reads only the file's columns, which set whether callers have a patience.
    columns_ = planning::IntervalReader(head, {}).columns();
    fileLabel_->setText(name_);
    fileLabel_->setToolTip(path);
    showRows();
    emit changed();
    return true;
}

bool DayView::readInputs(planning::Question& base) {
    // Each reading starts from an empty question, always Erlang C counting agents.
    base = planning::Question{};
    base.model = planning::Model::ErlangC;
    base.goal = planning::Goal::Count;
    std::map<Input, QString> problems;
    std::vector<std::pair<Input, QString>> inOrder;
    // Which fields are read depends on whether the file has a patience column.
    for (const planning::DayField& f : planning::DayFieldsOf(columns_.patience)) {
        const QString key = KeyOf(f.input);
        inOrder.emplace_back(f.input, key);
        if (auto problem = readField(key, f.input, f.optional, base)) {
            problems[f.input] = *problem;
        }
    }
    if (const auto missing = planning::DayMissing(base)) {
        // try_emplace keeps the first problem for each input: a field's own reading outranks a
        // missing value, which outranks a refusal from CheckDay.
        problems.try_emplace(*missing, PlannerMessages::Missing(*missing));
    }
    for (const tavik::planner::DomainError& e : planning::CheckDay(base, columns_)) {
        problems.try_emplace(e.input(), PlannerMessages::Refusal(e));
    }
    return reportProblems(problems, inOrder);
}

void DayView::recompute() {
    planning::Question base;
    // Bad inputs drop any job under way, so no plan of other inputs arrives later.
    if (!readInputs(base)) {
        job_->forget();
        answer_.progress()->hide();
        return;
    }
    if (!text_) {
        job_->forget();
        answer_.clear(tr("请打开区间文件"));
        return;
    }
    // The last plan stays on show, greyed and neither copied nor saved, until
    // the new one comes; nothing is wrong meanwhile. The chart's lines are
    // made with it, thinned to the chart's width: the window only installs them.
    answer_.setStale(true);
    answer_.say({});
    // At least 1, so the lines are thinned to some width even before the chart is laid out.
    const int pixels = std::max(answer_.chart()->width(), 1);
    // The lambda takes copies, so opening another file meanwhile leaves this job's input as it
    // was.
    job_->start([this, text = text_, name = name_.toStdString(), base,
                 pixels](const LatestJob::Context& context) -> LatestJob::Answer {
        auto staffed = std::make_shared<Staffed>();
        try {
            const auto tell = [this, &context](std::size_t done, std::size_t all) {
                context.tell([this, done, all] {
                    showProgress(static_cast<qint64>(done), static_cast<qint64>(all));
                });
                // Returning false asks PlanDay to stop once a newer job is wanted.
                return !context.stopped;
            };
            if (auto made = planning::PlanDay(*text, name, planning::DayQuestionOf(base), tell)) {
                staffed->plan = std::make_shared<const planning::DayPlan>(std::move(*made));
                // Lines only for a plan without bad rows, since planned shows faults instead of
                // such a plan.
                if (staffed->plan->badRows == 0) {
                    staffed->lines = PlannerChart::DayLinesOf(*staffed->plan, pixels);
                }
            }
        } catch (...) {
            tavik::ResetFloatingPoint();
            staffed->failure = std::current_exception();
        }
        // Neither a plan nor a failure means PlanDay returned none.
        if (!staffed->plan && !staffed->failure) {
            return {}; // stopped for a newer one
        }
        // The callable returned is run later to install the plan; staffed is shared so it outlives
        // this lambda.
        return [this, staffed] { planned(*staffed); };
    });
}

void DayView::showProgress(qint64 done, qint64 all) {
    // Shown only past kShowProgress rows and before the last: a file of 8000 rows never shows the
    // bar.
    if (all > kShowProgress && done < all) {
        QProgressBar* bar = answer_.progress();
        // Clamped so both values fit the bar's int range.
        bar->setRange(0, static_cast<int>(std::min<qint64>(all, 1 << 30)));
        bar->setValue(static_cast<int>(std::min<qint64>(done, 1 << 30)));
        bar->show();
    }
}

void DayView::planned(Staffed& staffed) {
    answer_.progress()->hide();
    if (staffed.failure) {
        answer_.clear(PlannerMessages::DayFailure(staffed.failure, name_));
        return;
    }
    const std::shared_ptr<const planning::DayPlan>& plan = staffed.plan;
    // Any bad row shows the faults and empties the tables instead of a partial plan.
    if (plan->badRows > 0) {
        answer_.clear(PlannerMessages::DayFaults(plan->faults, plan->badRows, name_));
        return;
    }
    // Both models share the one plan.
    answer_.day()->setPlan(plan);
    answer_.dayTotals()->setPlan(plan);
    showPlan(*plan);
    answer_.chart()->showDay(std::move(staffed.lines));
    QStringList failed; // the rows no count could staff, shown without figures
    for (const planning::RowFailure& f : plan->failures) {
        failed << PlannerMessages::DayFailure(f.cause, name_);
    }
    // With no failed rows the join is empty, clearing the status line.
    answer_.say(failed.join(QLatin1Char('\n')));
}

void DayView::showPlan(const planning::DayPlan& plan) {
    const planning::QueueTotal& t = plan.totals.file;
    const auto number = [](double v, char format, int precision) {
        return std::isnan(v) ? QStringLiteral("—") : PlannerMessages::Number(v, format, precision);
    };
    // An empty peak interval means the file held no intervals.
    const QString result = t.peakInterval.empty()
                               ? tr("文件中没有区间")
                               : tr("峰值 %1 名座席（%2）")
                                     .arg(static_cast<qlonglong>(t.peak))
                                     .arg(QString::fromStdString(t.peakInterval));
    // The ASA and its unit are not parted at the end of a line.
    const QString asa = number(t.Asa(), 'f', 2) + QChar(QChar::Nbsp) + QLatin1Char('s');
    // show un-greys the answer and marks it ready to copy and save.
    answer_.show(result, tr("%1 个区间；呼叫 %2 次；FTE 工时 %3；服务水平 %4；平均应答时间 %5")
                             .arg(static_cast<qlonglong>(plan.rows.size()))
                             .arg(number(t.calls, 'g', 15), number(t.fte, 'f', 2),
                                  number(t.ServiceLevel(), 'g', 6), asa));
    // After the totals model has its plan, so their height counts its rows.
    answer_.fitTotals();
}
