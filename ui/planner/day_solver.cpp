/*
 * Runs a day's staffing on a one-thread pool, with at most one job waiting in pending_. Each solve
 * or forget raises asked_, and the worker carries the value it started with; progress and the
 * result come back to the window's thread as queued calls, which emit only while that value still
 * equals asked_. Each running job has its own shared stop flag, which solve, forget and the
 * destructor set to make PlanDay quit early, and finished then starts any job that waits.
 */
#include "day_solver.h"

#include "tavik/extended.h"

namespace planning = tavik::planning;

DaySolver::DaySolver(QObject* parent) : QObject(parent) {
    // A single thread, so plans run strictly one after another.
    pool_.setMaxThreadCount(1);
}

DaySolver::~DaySolver() {
    pending_.reset();
    if (stop_) {
        *stop_ = true;
    }
    // Blocks until the worker's lambda has returned, so it never runs past this object.
    pool_.waitForDone();
}

void DaySolver::solve(Job job) {
    ++asked_;
    pending_ = std::move(job);
    if (!running_) {
        startNext();
    } else if (stop_) {
        *stop_ = true; // its plan would be dropped: the newer one starts sooner
    }
}

void DaySolver::forget() {
    ++asked_;
    pending_.reset();
    if (stop_) {
        *stop_ = true;
    }
}

void DaySolver::startNext() {
    if (!pending_) {
        return;
    }
    running_ = true;
    Job job = std::move(*pending_);
    pending_.reset();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    // The lambda holds its own copy of the stop flag, so a later job's new stop_ leaves this one's
    // flag alone.
    pool_.start([this, job = std::move(job), ask = asked_, stop = stop_] {
        // The engine's floating-point state is the thread's own.
        tavik::InitFloatingPoint();
        std::shared_ptr<const planning::DayPlan> plan;
        std::exception_ptr failure;
        try {
            const auto tell = [this, ask, &stop](std::size_t done, std::size_t all) {
                QMetaObject::invokeMethod(
                    this,
                    [this, ask, done, all] {
                        if (ask == asked_) {
                            emit progress(static_cast<qint64>(done), static_cast<qint64>(all));
                        }
                    },
                    Qt::QueuedConnection);
                // False asks PlanDay to stop; the flag is read at each progress report.
                return !*stop;
            };
            if (auto made = planning::PlanDay(
                    *job.text, job.name, planning::DayQuestionOf(job.base, job.answerTime), tell)) {
                plan = std::make_shared<const planning::DayPlan>(std::move(*made));
            }
        } catch (...) {
            tavik::ResetFloatingPoint();
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(
            this, [this, ask, plan, failure] { finished(ask, plan, failure); },
            Qt::QueuedConnection);
    });
}

void DaySolver::finished(quint64 ask, const std::shared_ptr<const planning::DayPlan>& plan,
                         const std::exception_ptr& failure) {
    running_ = false;
    stop_.reset();
    // Example: solve runs job 1 and solve is called again, so asked_ is 2; job 1 ends with ask 1,
    // its plan is dropped and job 2 starts.
    const bool newest = ask == asked_; // else a newer one waits, or none is wanted
    startNext();
    // A stopped run gives neither plan nor failure, so nothing is emitted.
    if (newest && (plan || failure)) {
        emit planned(plan, failure);
    }
}
