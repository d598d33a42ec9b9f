// Work off the window's thread where the latest question wins: a day's
// staffing takes up to seconds, an exact overflow chain as long. One job runs
// at a time; a newer one replaces any other waiting and asks the one under
// way to stop, and only the newest job's answer reaches the window. The views
// that compute in the background all go through one of these.
#pragma once

#include <QObject>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class LatestJob : public QObject {
    Q_OBJECT
public:
    // What a job gives back to the window's thread: run there, and only
    // while its job is still the newest.
    using Answer = std::function<void()>;

    // What a running job may use: whether a newer job waits (its answer
    // would be dropped, so it may as well stop), and a way to send the
    // window a note on the way, such as its progress, dropped as the answer
    // is once the job is stale.
    struct Context {
        const std::atomic<bool>& stopped;
        std::function<void(Answer)> tell;
    };
    // The job's work, off the window's thread, with the engine's floating
    // point set up for it; an exception it lets out drops its answer.
    using Work = std::function<Answer(const Context& context)>;

    explicit LatestJob(QObject* parent = nullptr);
    // Stops the job under way and waits for it; its answer is dropped.
    ~LatestJob() override;

    void start(Work work);
    // Drops the waiting job and the answer of the one under way.
    void forget();
    // Whether an answer is still to come.
    bool busy() const { return running_ || pending_ != nullptr; }

private:
    void startNext();
    void finished(quint64 ask, const Answer& answer);

    QThreadPool pool_;
    std::unique_ptr<Work> pending_;
    bool running_ = false;
    quint64 asked_ = 0;                       // the number of the newest job
    std::shared_ptr<std::atomic<bool>> stop_; // the running job's
};
