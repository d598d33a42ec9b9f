/*
 * Runs submitted work on a one-thread pool, with at most one job waiting behind the running one.
 * Each start or forget bumps a counter. The worker's notes and answer come back as queued calls on
 * this object's thread, and they run only if their number is still the newest. finished() clears
 * the running state and starts the waiting job before the answer runs.
 */
#include "latest_job.h"

#include "tavik/extended.h"

LatestJob::LatestJob(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

LatestJob::~LatestJob() {
    pending_.reset();
    if (stop_) {
        *stop_ = true;
    }
    pool_.waitForDone();
}

void LatestJob::start(Work work) {
    // The bump makes every earlier job's notes and answer stale at once.
    ++asked_;
    pending_ = std::make_unique<Work>(std::move(work));
    if (!running_) {
        startNext();
    } else if (stop_) {
        *stop_ = true; // its answer would be dropped: the newer one starts sooner
    }
}

void LatestJob::forget() {
    ++asked_;
    pending_.reset();
    if (stop_) {
        *stop_ = true;
    }
}

void LatestJob::startNext() {
    if (!pending_) {
        return;
    }
    running_ = true;
    std::shared_ptr<Work> work = std::move(pending_);
    stop_ = std::make_shared<std::atomic<bool>>(false);
    // Each job captures its own stop flag by value, so resetting stop_ later leaves the worker's
    // flag alive.
    pool_.start([this, work, ask = asked_, stop = stop_] {
        // The engine's floating-point state is the thread's own.
        tavik::InitFloatingPoint();
        const auto tell = [this, ask](Answer note) {
            QMetaObject::invokeMethod(
                this,
                [this, ask, note = std::move(note)] {
                    if (ask == asked_) {
                        note();
                    }
                },
                Qt::QueuedConnection);
        };
        Answer answer;
        try {
            answer = (*work)(Context{*stop, tell});
        } catch (...) {
            tavik::ResetFloatingPoint(); // no answer to give
        }
        // An empty answer is still posted, so that finished() runs and the waiting job starts.
        QMetaObject::invokeMethod(
            this, [this, ask, answer] { finished(ask, answer); }, Qt::QueuedConnection);
    });
}

void LatestJob::finished(quint64 ask, const Answer& answer) {
    running_ = false;
    stop_.reset();
    // newest is taken before startNext(), and the waiting job starts before this answer updates
    // the window.
    const bool newest = ask == asked_; // else a newer one waits, or none is wanted
    startNext();
    if (newest && answer) {
        answer();
    }
}
