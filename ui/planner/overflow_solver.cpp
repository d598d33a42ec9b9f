/*
 * Solves an OverflowQuestion on a one-thread pool, keeping at most the newest waiting copy. Each
 * request bumps a counter. The worker posts its answer back through a queued call, and finished()
 * starts the waiting question before emitting solved() for the newest only. An exception in the
 * solve reaches the window as solved() with a default answer and failed set.
 */
#include "overflow_solver.h"

#include "tavik/extended.h"

namespace planning = tavik::planning;

OverflowSolver::OverflowSolver(QObject* parent) : QObject(parent) {
    pool_.setMaxThreadCount(1);
}

OverflowSolver::~OverflowSolver() {
    pending_.reset();
    pool_.waitForDone();
}

void OverflowSolver::solve(const planning::OverflowQuestion& q) {
    ++asked_;
    // A question asked while another runs only replaces pending_; the running solve goes on to its
    // end.
    pending_ = q;
    if (!running_) {
        startNext();
    }
}

void OverflowSolver::forget() {
    ++asked_;
    pending_.reset();
}

void OverflowSolver::startNext() {
    if (!pending_) {
        return;
    }
    running_ = true;
    // The question is copied out, so the worker owns it while pending_ takes new ones.
    const planning::OverflowQuestion q = *pending_;
    pending_.reset();
    pool_.start([this, q, ask = asked_] {
        // The engine's floating-point state is the thread's own.
        tavik::InitFloatingPoint();
        std::shared_ptr<planning::OverflowAnswer> answer;
        try {
            answer = std::make_shared<planning::OverflowAnswer>(planning::SolveOverflow(q));
        } catch (...) {
            tavik::ResetFloatingPoint(); // no answer: said as a failure
        }
        QMetaObject::invokeMethod(
            this, [this, ask, answer] { finished(ask, answer); }, Qt::QueuedConnection);
    });
}

void OverflowSolver::finished(quint64 ask,
                              const std::shared_ptr<planning::OverflowAnswer>& answer) {
    running_ = false;
    const bool newest = ask == asked_; // else a newer one waits
    startNext();
    if (newest) {
        emit solved(answer ? *answer : planning::OverflowAnswer{}, !answer);
    }
}
