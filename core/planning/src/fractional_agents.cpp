// The real agent count of an Erlang C question: the engine's, for the
// question's targets.
#include "tavik/planner.h"
#include "tavik/planning/intervals.h"

namespace tavik::planning {

double FractionalAgents(const Question& q, double traffic, double agents, int iterations,
                        const Figures* atAgents) {
    if (!(traffic > 0) || q.model != Model::ErlangC) {
        return kNone;
    }
    planner::QueueFigures top;
    if (atAgents) {
        top.serviceLevel = atAgents->serviceLevel;
        top.averageSpeedOfAnswer = atAgents->asa;
    }
    return planner::ErlangCFractionalAgents(traffic, q.handlingTime, q.answerTime.value_or(0),
                                            {q.serviceLevel, q.asa, q.maxOccupancy}, agents,
                                            iterations, atAgents ? &top : nullptr);
}

} // namespace tavik::planning
