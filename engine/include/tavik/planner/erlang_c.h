// Erlang C: the M/M/N queue of a call centre.
//
// With A erlangs offered to N agents (A < N), mean handling time h and
// answer-time threshold t:
//
//   P(wait)   C     = N B / (N - A (1 - B)),   B = B(N, A) of Erlang B
//   service   SL(t) = 1 - C e^(-(N - A) t / h)
//   mean speed of answer  ASA = C h / (N - A)
//   occupancy A / N
//
// Times are in any one unit (seconds, say). A real N uses the continuous
// Erlang B; staffing answers are whole agents.
#pragma once

#include "tavik/planner/bounds.h"
#include "tavik/planner/real.h"

#include <cstdint>
#include <optional>

namespace tavik::planner {

struct QueueFigures {
    Real waitProbability = 0; // C
    Real serviceLevel = 0;    // SL(t)
    Real averageSpeedOfAnswer = 0;
    double occupancy = 0;
};

// The figures for N agents. Domain: 0 < traffic < agents <= kMaxSize,
// handlingTime > 0 and finite, answerTime >= 0 and finite. Raises DomainError
// outside it, naming the unbounded queue when agents <= traffic.
QueueFigures ErlangC(double agents, double traffic, double handlingTime, double answerTime);

// What a staffing solve must meet; an unset target is not checked.
struct StaffingTargets {
    std::optional<double> serviceLevel;         // 0 < SL < 1, the share answered within answerTime
    std::optional<double> averageSpeedOfAnswer; // > 0, same unit as handlingTime
    std::optional<double> maxOccupancy;         // 0 < occupancy <= 1
};

struct Staffing {
    int64_t agents = 0;    // the smallest whole count meeting every target
    QueueFigures figures;  // at that count
    int64_t scheduled = 0; // StaffToSchedule(agents, shrinkage)
};

// The smallest whole N > traffic meeting every set target (with none set,
// the smallest N with a stable queue). Domain: as ErlangC, 0 <= shrinkage < 1.
// Raises UnreachableTarget, naming the target, when N would exceed kMaxSize.
Staffing ErlangCAgents(double traffic, double handlingTime, double answerTime,
                       const StaffingTargets& targets, double shrinkage = 0);

// The real count N in (agents - 1, agents], above the traffic, at which the
// binding target is met exactly on the real-N Erlang C figures: the service
// level or the ASA where they bind, traffic / maxOccupancy for the
// occupancy; just above the traffic where only stability binds. agents is a
// whole count meeting every target, as ErlangCAgents gives it, and atAgents,
// where given, its figures. Raises IterationLimit, naming the root finder,
// when a root takes more than `iterations` steps; DomainError as ErlangC.
double ErlangCFractionalAgents(double traffic, double handlingTime, double answerTime,
                               const StaffingTargets& targets, double agents, int iterations,
                               const QueueFigures* atAgents = nullptr);

// The traffic direction: the largest offered traffic that agents answer
// while meeting every set target, with the figures there. agents are those
// answering (StaffToSchedule gives the staff behind them) and may be real.
struct QueueCapacity {
    double traffic = 0;   // erlangs, below the agents
    QueueFigures figures; // at that traffic
};

// Every figure worsens as the traffic rises, so the traffic that meets the
// targets is an interval (0, A]: A is found for each target by bracketing
// and Brent, each stage within `iterations` steps, and the answer is the
// least of them, the largest double at which every target holds. At least
// one target is needed (DomainError(ServiceLevel, TargetRequired)); a
// maximum occupancy of 1 binds only at the unstable queue, so on its own it
// is refused (DomainError(MaxOccupancy, OpenUnit)). Domain: 0 < agents <=
// kMaxSize, the times and targets as ErlangCAgents. Raises
// UnreachableTarget(TrafficTooSmall, 1e-308, target) for a target no
// traffic of a normal double meets; IterationLimit, naming the finder, when
// a stage runs out of steps.
QueueCapacity ErlangCTraffic(double agents, double handlingTime, double answerTime,
                             const StaffingTargets& targets, int iterations = kCapacityIterations);

// ceil(agents / (1 - shrinkage)): the staff to roster so that, with the share
// shrinkage away (breaks, training, absence), agents are on the phones.
// A quotient within 1e-9 of a whole number counts as that number, so that
// 8 agents at 20 % shrinkage give 10 rather than 11 from 8 / 0.8 rounded up.
// Domain: 0 <= agents <= kMaxSize (a fractional count for positions
// shared between queues), 0 <= shrinkage < 1.
int64_t StaffToSchedule(double agents, double shrinkage);

} // namespace tavik::planner
