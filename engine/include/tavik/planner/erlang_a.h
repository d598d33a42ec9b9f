// Erlang A: the M/M/N+M queue of a call centre whose callers hang up.
//
// Calls arrive at rate lambda, are handled in an exponential time of mean h
// (mu = 1/h) by N agents and wait in an unlimited queue, each caller leaving
// after an exponential patience of mean p (theta = 1/p) unless answered.
// A = lambda h; any N >= 1 is stable, N <= A included. With x = N mu / theta,
// y = lambda / theta, E = B(N, A) of Erlang B and
//
//   A(x, y) = x int_0^inf e^psi(s) ds,   psi(s) = y (1 - e^-s) - x s,
//
// (the series sum_j y^j / prod_{i<=j} (x + i)), the figures are
//
//   P(wait)    W  = 1 / (1 + (1/E - 1) / A(x, y))
//   P(abandon)    = W int e^psi (1 - e^-s) / int e^psi
//   answered within t, over offered
//                 = 1 - W + W int_0^(theta t) e^psi e^-s / int e^psi
//   ASA (answered calls, zero waits included)
//                 = p W int s e^psi e^-s / int e^psi / (1 - P(abandon))
//   mean wait of all callers = p P(abandon),  queue = lambda p P(abandon)
//   occupancy A (1 - P(abandon)) / N
//
// from the virtual wait's density N mu pi_N exp(y (1 - e^-theta s) - N mu s):
// every figure is a ratio of integrals of positive terms, so none cancels.
// Times are in any one unit (seconds, say). N is a whole count.
#pragma once

#include "tavik/planner/bounds.h"
#include "tavik/planner/real.h"

#include <cstdint>
#include <optional>

namespace tavik::planner {

struct AbandonFigures {
    Real waitProbability = 0;      // P(wait)
    Real abandonProbability = 0;   // P(abandon)
    Real serviceLevel = 0;         // answered within t over offered
    Real serviceLevelAnswered = 0; // answered within t over answered
    Real averageSpeedOfAnswer = 0; // mean wait of answered calls
    Real meanWait = 0;             // mean wait of all callers, p P(abandon)
    Real queueLength = 0;          // lambda times the mean wait
    double occupancy = 0;          // A (1 - P(abandon)) / N
};

// The figures for N agents. Domain: agents whole, 1 <= agents <= kMaxSize,
// 0 < traffic <= kMaxSize, handlingTime and patience > 0 and finite with
// 1e-4 <= patience / handlingTime <= 1e10 (Rule::PatienceRatio),
// answerTime >= 0 and finite. Raises DomainError outside it.
AbandonFigures ErlangA(double agents, double traffic, double handlingTime, double patience,
                       double answerTime);

// What an Erlang A staffing solve must meet; at least one must be set.
struct AbandonTargets {
    std::optional<double> serviceLevel;         // 0 < SL < 1, answered within t over offered
    std::optional<double> averageSpeedOfAnswer; // > 0, same unit as handlingTime
    std::optional<double> maxAbandon;           // 0 < P(abandon) < 1
    std::optional<double> maxOccupancy;         // 0 < occupancy <= 1
};

struct AbandonStaffing {
    int64_t agents = 0;     // the smallest whole count meeting every target
    AbandonFigures figures; // at that count
    int64_t scheduled = 0;  // StaffToSchedule(agents, shrinkage)
};

// The smallest whole N >= 1 meeting every set target: with abandonment a
// queue is stable at any N, so N may lie below the traffic. Without a target
// no count is better than another, so none set raises DomainError
// (Input::ServiceLevel, Rule::TargetRequired). Domain: as ErlangA,
// 0 <= shrinkage < 1. Raises UnreachableTarget(AgentsForTarget, kMaxSize,
// target) when a target needs more than kMaxSize agents.
AbandonStaffing ErlangAAgents(double traffic, double handlingTime, double patience,
                              double answerTime, const AbandonTargets& targets,
                              double shrinkage = 0);

// The traffic direction: the largest offered traffic that whole agents
// answer while meeting every set target, with the figures there; with
// abandonment it may exceed the agents.
struct AbandonCapacity {
    double traffic = 0;     // erlangs
    AbandonFigures figures; // at that traffic
};

// As ErlangCTraffic: every figure worsens as the traffic rises (P(abandon),
// the ASA and the occupancy rise, the service level falls), and the answer
// is the least of the targets' own. At least one target is needed. Raises
// UnreachableTarget(TrafficTooLarge, kMaxSize, target) where every target
// still holds at kMaxSize erlangs (an ASA above the one callers' patience
// allows, a maximum occupancy of 1), and TrafficTooSmall as Erlang C's.
// Domain: as ErlangA, the targets as ErlangAAgents.
AbandonCapacity ErlangATraffic(double agents, double handlingTime, double patience,
                               double answerTime, const AbandonTargets& targets,
                               int iterations = kCapacityIterations);

// The mean patience p = W / a from the share a of callers who abandoned and
// the mean wait W of all callers, abandoned ones included: in M/M/N+M the
// abandonment rate is theta times the mean queue. Domain: 0 < a < 1,
// W > 0 and finite.
double PatienceFromData(double abandonedShare, double meanWaitOfAllCallers);

} // namespace tavik::planner
