// The exact overflow chain off the window's thread: a solve takes from
// milliseconds to seconds (0.8 s for 200000 states, once for the answer and
// again for every row of the table), too long to wait for between two keys.
// One question is solved at a time; a newer one waits for it and replaces any
// other waiting, and only the newest's answer is given.
#pragma once

#include "tavik/planning/overflow.h"

#include <QObject>
#include <QThreadPool>

#include <memory>
#include <optional>

class OverflowSolver : public QObject {
    Q_OBJECT
public:
    explicit OverflowSolver(QObject* parent = nullptr);
    // Waits for the solve under way, whose answer is dropped.
    ~OverflowSolver() override;

    void solve(const tavik::planning::OverflowQuestion& q);
    // Drops the waiting question and the answer of the one under way.
    void forget();
    // Whether an answer is still to come.
    bool busy() const { return running_ || pending_.has_value(); }

signals:
    // The newest question's answer; failed when SolveOverflow raised.
    void solved(const tavik::planning::OverflowAnswer& answer, bool failed);

private:
    void startNext();
    void finished(quint64 ask, const std::shared_ptr<tavik::planning::OverflowAnswer>& answer);

    QThreadPool pool_;
    std::optional<tavik::planning::OverflowQuestion> pending_;
    bool running_ = false;
    quint64 asked_ = 0; // the number of the newest question
};
