// A planning question and its answer, as both front ends ask and show them.
//
// A Question names the model, what to solve for, the traffic in the form the
// planner has it and the targets. Solve dispatches every model and direction
// once, here: the answer carries the value, the fractional count, the
// figures at the answer, the sensitivity rows around it with the answer's
// row marked, and the chart's series. Every failure is a tavik::Error; the
// planner engine's carry their facts (tavik/planner/errors.h).
#pragma once

#include "tavik/planner/errors.h"
#include "tavik/planner/real.h"

#include <cmath>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tavik::planning {

// The planner's real, whatever the calculator's arithmetic is.
using planner::Input;
using planner::Real;

enum class Model { ErlangB, Retry, ErlangC, Engset, ErlangA };

// Erlang C and Erlang A: agents answering a queue.
inline bool IsQueue(Model m) {
    return m == Model::ErlangC || m == Model::ErlangA;
}

// What to solve for. The queues (Erlang C and A) have Count (agents for the
// targets), Traffic (the largest traffic agents take within the targets)
// and Figures (the figures of a number of agents).
enum class Goal { Count, Traffic, Figures };

inline constexpr double kNone = NAN;

// The offered traffic in the forms a planner has it.
// Carried: the traffic measured as carried on carriedOn channels, from
// which the offered traffic follows (Erlang B).
enum class TrafficForm { Erlangs, Users, Calls, Ccs, Carried };

struct TrafficGiven {
    TrafficForm form = TrafficForm::Erlangs;
    double erlangs = 0;
    double users = 0, perUser = 0;
    double calls = 0, hold = 0, period = 3600; // hold and period in seconds
    double ccs = 0;
    double carried = 0, carriedOn = 0;
};

// The traffic in erlangs: users x per user, calls x hold / period, CCS / 36,
// or the traffic offered to carriedOn channels that they carry as carried.
double Erlangs(const TrafficGiven& t);

// The mean patience of Erlang A's callers, in the unit of the wait: the mean
// wait of all callers over the share who hung up.
double PatienceOf(double abandonedShare, double meanWait);

struct Question {
    Model model = Model::ErlangB;
    Goal goal = Goal::Count;
    TrafficGiven traffic;          // unused when solving for the traffic, but a queue's period
    double channels = 0;           // channels, or Erlang C's agents
    double loss = 0.01;            // the blocking target
    double retry = 0, sources = 0; // Extended Erlang B, Engset
    double handlingTime = 180, shrinkage = 0; // Erlang C, seconds
    // The answer time of the service level: without one a queue has no
    // service level, as a figure or as a target.
    std::optional<double> answerTime;
    std::optional<double> serviceLevel, asa, maxOccupancy; // queue targets
    double patience = 300;                                 // Erlang A, seconds
    std::optional<double> maxAbandon;                      // Erlang A target
    std::optional<double> perUser; // solving for the traffic: the users it carries
    int around = 0;                // whole counts either side in the table; 0 for none
    bool chart = false;            // whether to compute the chart's series
};

// The inputs a question reads, in the order a form shows them.
std::vector<Input> InputsOf(Model model, Goal goal, TrafficForm form);

// The value the question gives for an input (the CCS, the agents, ...).
double ValueOf(const Question& q, Input input);

// Sets the value of an input, the inverse of ValueOf.
void SetValue(Question& q, Input input, double value);

// Every input of the question outside its own domain, each once, in the
// order of InputsOf. Optional targets that are not set are not checked.
std::vector<planner::DomainError> Check(const Question& q);

// The figures of one count; kNone where the model has no such figure.
struct Figures {
    double count = 0;
    Real blocking = kNone;       // B, Extended B, Engset call congestion; a queue's P(wait)
    Real timeCongestion = kNone; // Engset
    double offered = kNone;      // Extended B: with retries
    Real lost = kNone;           // Extended B: lost for good
    Real serviceLevel = kNone, asa = kNone;             // the queues
    double occupancy = kNone, scheduled = kNone;        // the queues
    Real abandon = kNone, serviceLevelAnswered = kNone; // Erlang A
    Real meanWait = kNone, queueLength = kNone;         // Erlang A
};

struct Curve {
    enum class Kind { Blocking, ServiceLevel, Asa, Abandon, OverflowLoss } kind = Kind::Blocking;
    double count = kNone; // the count of a blocking curve
    std::vector<std::pair<double, double>> points;
    bool rightAxis = false; // the queues' ASA
    int method = -1;        // an overflow loss curve's method (tavik/planner/overflow.h)
};

// A target as a horizontal line, on the axis of the curve it bounds.
struct TargetLine {
    double value = kNone;
    Curve::Kind kind = Curve::Kind::Blocking;
    bool rightAxis = false;
};

struct Chart {
    std::vector<Curve> curves;
    std::vector<TargetLine> targets;
    std::pair<double, double> marker{kNone, kNone}; // the answer
    bool logBlocking = false;
};

struct Answer {
    double value = kNone;      // the count, the traffic or the figure asked for
    double fractional = kNone; // channels that meet the loss exactly, where the model has them
    Figures at;                // figures at the answer's count and traffic
    double traffic = kNone;    // the offered traffic of the answer, in erlangs
    double users = kNone;      // with perUser: the whole users the traffic carries
    double calls = kNone;      // a queue's traffic: the calls of its handling time per period
    std::vector<Figures> rows; // the sensitivity table
    int answerRow = -1;        // the row of the answer, -1 for a fractional count
    double erlangC = kNone;    // Erlang A staffing: Erlang C's agents for the same targets
    Chart chart;
};

Answer Solve(const Question& q);

// The figures of count channels (or agents) at traffic erlangs.
Figures FiguresAt(const Question& q, double count, double traffic);

// The sensitivity rows: whole counts within around of count, within the
// model's range (no more channels than sources, more agents than erlangs).
std::vector<Figures> Rows(const Question& q, double count, double traffic, int around,
                          int* answerRow = nullptr);

} // namespace tavik::planning
