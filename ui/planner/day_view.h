// The planner's page for a day plan: an interval file opened, the queue's
// targets and shrinkage from the fields, each interval staffed by a
// background job, shown in two tables and a chart.
#pragma once

#include "planner_chart.h"
#include "planner_view.h"

#include "tavik/planning/day_plan.h"
#include "tavik/planning/interval_reader.h"

#include <memory>
#include <string>

class LatestJob;
class QLabel;
class QPushButton;

class DayView : public PlannerView {
    Q_OBJECT
public:
    explicit DayView(AnswerPane& answer, QWidget* parent = nullptr);

    // Reads the interval file at path for staffing. False, said in the
    // status line, when it cannot be read; its rows' faults are listed
    // there as they come from the staffing.
    bool open(const QString& path);
    // The file opened last, as it was given; empty before one.
    const QString& path() const { return path_; }

    void recompute() override;
    void leave() override;
    bool busy() const override;

signals:
    // The open button was pressed: the window asks for a file.
    void openWanted(QPushButton* pressed);

private:
    void createFileRow();
    void showRows();
    // The day's targets from the fields into base; marks the bad ones.
    bool readInputs(tavik::planning::Question& base);
    void showProgress(qint64 done, qint64 all);
    // What the background job gives the window: the plan and its chart's
    // lines, or why there is none.
    struct Staffed {
        std::shared_ptr<const tavik::planning::DayPlan> plan;
        PlannerChart::DayLines lines;
        std::exception_ptr failure;
    };
    void planned(Staffed& staffed);
    void showPlan(const tavik::planning::DayPlan& plan);

    LatestJob* job_ = nullptr; // the day's staffing, off this thread
    QPushButton* openButton_ = nullptr;
    QLabel* fileLabel_ = nullptr;
    std::shared_ptr<const std::string> text_; // the day's file as read
    QString path_;
    QString name_; // its name in messages
    tavik::planning::IntervalColumns columns_;
};
