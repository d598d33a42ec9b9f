// The planner's page for overflow routing: parcels of traffic on their
// primary groups overflowing to one group. The approximations are answered
// at once as the planner types; the exact chain, which takes up to seconds,
// comes from a background job.
#pragma once

#include "planner_view.h"

#include "tavik/planning/overflow.h"

class LatestJob;
class OverflowInputs;
class QSpinBox;

class OverflowView : public PlannerView {
    Q_OBJECT
public:
    // around: the window's count of table rows either side of the answer.
    OverflowView(AnswerPane& answer, const QSpinBox& around, QWidget* parent = nullptr);

    void recompute() override;
    void leave() override;
    bool busy() const override;

private:
    void showRows();
    // The approximations now: the rows are the chosen method's, or the
    // equivalent random group's while the exact one is awaited. False when
    // they fail.
    bool showQuick(const tavik::planning::OverflowQuestion& q);
    // The exact chain in the background.
    void solveExact(const tavik::planning::OverflowQuestion& q);
    // pending: the exact chain still to come, answered apart.
    void showAnswer(const tavik::planning::OverflowQuestion& q,
                    const tavik::planning::OverflowAnswer& a, bool pending);
    // Each method's answer, or why it has none, or that it is awaited.
    QStringList methodTexts(const tavik::planning::OverflowAnswer& a, bool count,
                            bool pending) const;

    const QSpinBox& around_;
    OverflowInputs* inputs_ = nullptr;
    LatestJob* job_ = nullptr; // the exact chain, off this thread
};
