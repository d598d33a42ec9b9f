// The planner's background job, where the latest question wins: an answer
// of a job that a newer one replaced, or that was forgotten, never reaches
// the window, nor do its notes on the way; a job waiting behind the running
// one is replaced by a newer one without running; the running job is told
// to stop. Each job waits on a semaphore the test releases, so the order of
// events is the test's own, whatever the machine's speed.
#include "latest_job.h"

#include <QMutex>
#include <QMutexLocker>
#include <QSemaphore>
#include <QTest>
#include <QThread>

#include <atomic>
#include <memory>
#include <stdexcept>

namespace {

// A job that says it started, then waits to be let go.
struct Gate {
    QSemaphore started;
    QSemaphore go;
    std::atomic<bool> sawStop{false};
};

} // namespace

class PlannerJobTest : public QObject {
    Q_OBJECT

    QStringList answers_; // in the order they reached this thread
    QStringList ran_;     // the jobs that ran, as they began
    QMutex ranLock_;

    // A job named name: it notes that it ran, waits at gate if given, sends
    // a note on the way and answers with its name.
    LatestJob::Work job(const QString& name, Gate* gate = nullptr) {
        return [this, name, gate](const LatestJob::Context& context) -> LatestJob::Answer {
            {
                const QMutexLocker lock(&ranLock_);
                ran_ << name;
            }
            if (gate) {
                gate->started.release();
                gate->go.acquire();
                gate->sawStop = context.stopped.load();
            }
            context.tell([this, name] { answers_ << name + QStringLiteral(" note"); });
            return [this, name] { answers_ << name; };
        };
    }

    static void settle(const LatestJob& latest) { QTRY_VERIFY(!latest.busy()); }

private slots:
    void init() {
        answers_.clear();
        ran_.clear();
    }

    void aLoneJobAnswers() {
        LatestJob latest;
        latest.start(job(QStringLiteral("A")));
        QVERIFY(latest.busy());
        settle(latest);
        QCOMPARE(answers_, (QStringList{"A note", "A"}));
    }

    // A newer question while one runs: only the newer's answer and notes.
    void aStaleAnswerIsDropped() {
        LatestJob latest;
        Gate gate;
        latest.start(job(QStringLiteral("A"), &gate));
        gate.started.acquire(); // A runs
        latest.start(job(QStringLiteral("B")));
        gate.go.release();
        settle(latest);
        QCOMPARE(answers_, (QStringList{"B note", "B"}));
        QCOMPARE(ran_, (QStringList{"A", "B"}));
        QVERIFY(gate.sawStop); // A was asked to stop
    }

    // Of the jobs that wait behind a running one, only the newest runs.
    void aWaitingJobIsReplaced() {
        LatestJob latest;
        Gate gate;
        latest.start(job(QStringLiteral("A"), &gate));
        gate.started.acquire();
        latest.start(job(QStringLiteral("B")));
        latest.start(job(QStringLiteral("C")));
        gate.go.release();
        settle(latest);
        QCOMPARE(ran_, (QStringList{"A", "C"}));
        QCOMPARE(answers_, (QStringList{"C note", "C"}));
    }

    // Forgotten: the running job's answer is dropped, the waiting one never runs.
    void aForgottenJobAnswersNothing() {
        LatestJob latest;
        Gate gate;
        latest.start(job(QStringLiteral("A"), &gate));
        gate.started.acquire();
        latest.start(job(QStringLiteral("B")));
        latest.forget();
        gate.go.release();
        settle(latest);
        QCOMPARE(ran_, QStringList{"A"});
        QCOMPARE(answers_, QStringList());
        QVERIFY(gate.sawStop);
        // And it goes on answering the next.
        latest.start(job(QStringLiteral("C")));
        settle(latest);
        QCOMPARE(answers_, (QStringList{"C note", "C"}));
    }

    // A job that throws gives no answer; the next one still runs.
    void aFailedJobAnswersNothing() {
        LatestJob latest;
        latest.start([](const LatestJob::Context&) -> LatestJob::Answer {
            throw std::runtime_error("no answer");
        });
        settle(latest);
        QCOMPARE(answers_, QStringList());
        latest.start(job(QStringLiteral("B")));
        settle(latest);
        QCOMPARE(answers_, (QStringList{"B note", "B"}));
    }

    // Destroyed while a job runs: it is told to stop and waited for.
    void destroyedMidWayWaits() {
        auto latest = std::make_unique<LatestJob>();
        auto stopped = std::make_shared<std::atomic<bool>>(false);
        QSemaphore started;
        latest->start([&started, stopped](const LatestJob::Context& context) -> LatestJob::Answer {
            started.release();
            while (!context.stopped) {
                QThread::yieldCurrentThread();
            }
            *stopped = true;
            return [] { QFAIL("an answer after the job's end"); };
        });
        started.acquire();
        latest.reset();
        QVERIFY(*stopped);
        QCoreApplication::processEvents();
    }
};

QTEST_GUILESS_MAIN(PlannerJobTest)
#include "planner_job_test.moc"
