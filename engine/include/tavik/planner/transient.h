// A queue through a day of intervals: M(t)/M/s(t)+M as it unfolds, the law
// of the number in the system carried from one interval to the next.
//
// State n, the callers in the system. Within an interval the rates are
// constant: arrivals lambda, departures mu min(n, s) + theta (n - s)+, with
// mu = 1 / handling time and theta = 1 / patience (0 without patience). At a
// boundary the law carries over and the rates change; where s drops, the
// calls in service above the new s go back to the head of the queue.
//
// Solved by uniformization, one an interval, its Poisson weights built out
// from the mode (so that none underflows however long the interval), with
// the interval's time-average law from the Poisson tail weights: every term
// is non-negative, nothing cancels. The truncation follows the law: the top
// grows while the law reaches it, and states below a cut derived from the
// jumps (at most 1e-15 of mass an interval in all) are dropped at both ends,
// so a large backlog costs its spread.
//
// The figures are those of the callers who arrive in the interval, which see
// its time-average law (PASTA):
//   service level  sum p_n w(n), w(n) = P(answered within tau | finds n),
//                  with the interval's s for the whole of tau;
//   P(wait)        sum over n >= s of p_n;
//   ASA            the mean wait of the answered callers;
//   P(abandon)     theta E[queue] / lambda;
//   occupancy      E[min(n, s)] / s;
//   queue at end   E[(n - s)+] when the interval ends.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace tavik::planner {

// The most uniformized jumps an interval may take (the rates' bound times
// its length): past it the interval is refused as too long for its rates.
inline constexpr double kMostJumps = 1e9;

// The most states the law may spread over: a backlog past it is refused.
inline constexpr double kMostStates = 1e7;

struct QueueTimes {
    double handlingTime = 0; // seconds, > 0
    double patience = 0;     // seconds; 0 (or infinity) for callers who never hang up
    double answerTime = 0;   // the service level's tau, seconds >= 0
};

struct DayInterval {
    double calls = 0;   // arriving in the interval, >= 0
    double length = 0;  // seconds, > 0
    int64_t agents = 0; // >= 0
};

struct DynamicFigures {
    double serviceLevel = 0;    // answered within tau over all arrivals
    double waitProbability = 0; // the arrivals who find every agent busy
    double asa = 0;             // NaN where no arrival is answered
    double abandonProbability = 0;
    double occupancy = 0;  // NaN with no agent
    double queueAtEnd = 0; // the expected callers waiting at the interval's end
};

// The law of the number in the system over the states that hold mass:
// p()[i] is P(n = first() + i).
class QueueLaw {
public:
    QueueLaw() : p_{1.0} {} // empty: nobody in the system
    QueueLaw(std::size_t first, std::vector<double> p) : first_(first), p_(std::move(p)) {}

    std::size_t first() const { return first_; }
    std::size_t& first() { return first_; }
    const std::vector<double>& p() const { return p_; }
    std::vector<double>& p() { return p_; }
    double at(std::size_t n) const {
        return n >= first_ && n - first_ < p_.size() ? p_[n - first_] : 0.0;
    }

private:
    std::size_t first_ = 0;
    std::vector<double> p_;
};

// The stationary law at an interval's rates (for a day that opens mid-way).
// Without patience it needs calls / length < agents / handling time.
QueueLaw SteadyLaw(const QueueTimes& times, const DayInterval& interval);

// The interval's figures; law moves to the interval's end. Raises
// DomainError for an input outside its domain (Calls, Period, Agents,
// HandlingTime, Patience, AnswerTime; a patience outside Erlang A's ratio to
// the handling time, PatienceRatio), for a backlog that would spread over
// more than kMostStates states (Calls, AtMost), and for an interval whose
// rates would take more than kMostJumps jumps (Period, AtMost).
DynamicFigures Advance(const QueueTimes& times, const DayInterval& interval, QueueLaw& law);

} // namespace tavik::planner
