// Questions the planning tests ask, built the same way in each.
#pragma once

#include "tavik/planning/question.h"

namespace planning_support {

inline tavik::planning::Question Ask(tavik::planning::Model model, tavik::planning::Goal goal) {
    tavik::planning::Question q;
    q.model = model;
    q.goal = goal;
    q.answerTime = 20; // the queues' service level within 20 s
    return q;
}

inline tavik::planning::Question WithTraffic(tavik::planning::Question q, double erlangs) {
    q.traffic.erlangs = erlangs;
    return q;
}

} // namespace planning_support
