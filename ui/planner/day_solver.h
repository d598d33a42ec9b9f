// A day's staffing off the window's thread: a file of a day in half hours
// takes milliseconds, one of a year in quarter hours seconds. One plan is
// made at a time; a newer one stops the one under way, replaces any other
// waiting, and only the newest's plan is given.
#pragma once

#include "tavik/planning/day_plan.h"

#include <QObject>
#include <QString>
#include <QThreadPool>

#include <atomic>
#include <exception>
#include <memory>
#include <optional>
#include <string>

class DaySolver : public QObject {
    Q_OBJECT
public:
    struct Job {
        std::shared_ptr<const std::string> text; // the file's bytes
        std::string name;                        // as the faults give it
        tavik::planning::Question base;
        bool answerTime = true;
    };

    explicit DaySolver(QObject* parent = nullptr);
    // Stops the plan under way and waits for it; its plan is dropped.
    ~DaySolver() override;

    void solve(Job job);
    // Drops the waiting job and the plan of the one under way.
    void forget();
    // Whether a plan is still to come.
    bool busy() const { return running_ || pending_.has_value(); }

signals:
    // Of the newest job: how many of its rows are staffed.
    void progress(qint64 done, qint64 all);
    // The newest job's plan; none, with failure set, when PlanDay raised.
    void planned(const std::shared_ptr<const tavik::planning::DayPlan>& plan,
                 const std::exception_ptr& failure);

private:
    void startNext();
    void finished(quint64 ask, const std::shared_ptr<const tavik::planning::DayPlan>& plan,
                  const std::exception_ptr& failure);

    QThreadPool pool_;
    std::optional<Job> pending_;
    bool running_ = false;
    quint64 asked_ = 0;                       // the number of the newest job
    std::shared_ptr<std::atomic<bool>> stop_; // the running job's
};
