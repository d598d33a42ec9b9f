// Error kinds of the planner engine.
//
// Every failure is an exception that carries its facts as data: which input,
// which rule it breaks and the limit of that rule. Front ends word the facts
// in their own language from these fields and never from what(), which is an
// English description for logs and for library users, such as "the traffic
// must be positive". Nothing returns a NaN or an error code.
//
//   tavik::Error          common base, shared with the calculator engine
//     DomainError         an input outside the model's domain
//     UnreachableTarget   no count or traffic within the engine's range meets
//                         the target
//     IterationLimit      a solve did not converge within its iteration bound
//                         (a defect: every bound is set well above the need)
//     ParcelCount         the exact overflow model got no parcel or too many
//     TooManyStates       the exact overflow chain would exceed its state bound
#pragma once

#include "tavik/errors.h"

#include <cmath>
#include <cstdint>
#include <string>

namespace tavik::planner {

// The largest channel count, agent count, source count and traffic the
// planner accepts: every iteration bound is derived from it.
inline constexpr double kMaxSize = 1e8;

// The largest staff to schedule that StaffToSchedule gives.
inline constexpr double kMaxScheduled = 1e15;

// The inputs of the models, as an error names them.
enum class Input : std::uint8_t {
    Traffic,
    Channels,
    Loss, // the loss (blocking) target
    Retry,
    Sources,
    Agents,
    HandlingTime, // Erlang C's mean handling time
    HoldingTime,  // the mean holding time of calls turned into traffic
    AnswerTime,
    ServiceLevel, // the service-level target
    Asa,          // the ASA target
    MaxOccupancy,
    Shrinkage,
    Calls,
    Period,
    Ccs,
    OfferedWithRetries, // Extended Erlang B's total offered traffic
    Users,
    PerUser,          // the traffic per user
    Patience,         // Erlang A's mean patience
    MaxAbandon,       // the abandonment target
    AbandonedShare,   // the share of callers who abandoned, as measured
    MeanWait,         // the measured mean wait of all callers
    OverflowMean,     // the mean of a peaked (overflow) traffic
    OverflowVariance, // its variance
    OverflowMethod,   // the method that dimensions an overflow group
    Carried,          // the carried traffic an offered traffic is sought for
    CarriedOn,        // the channels that carried it
};

// The rule an input breaks; limit() gives the bound where the rule has one.
enum class Rule : std::uint8_t {
    Finite,          // must be a finite number
    Positive,        // must be above 0
    NotNegative,     // must be at least 0
    AtMost,          // must be at most limit
    Whole,           // must be a whole number
    OpenUnit,        // must be above 0 and below 1
    Fraction,        // must be at least 0 and below 1
    UpToOne,         // must be above 0 and at most 1
    SizeRange,       // must be from 0 to limit
    NoChannel,       // no channel blocks every call: there is no traffic to find
    BelowSources,    // the traffic must be below limit, the source count
    WithinSources,   // no more channels than limit, the source count
    AboveTraffic,    // Erlang C: more agents than limit, the traffic
    TargetRequired,  // a staffing solve needs at least one target
    PatienceRatio,   // Erlang A: patience from 1e-4 to 1e10 handling times
    Peaked,          // the variance must be at least limit, the mean (peakedness >= 1)
    EquivalentSize,  // the equivalent random group would exceed limit erlangs or channels
    BelowChannels,   // the carried traffic must be below limit, the channel count
    UnitRange,       // must be from 0 to 1
    NeedsParcels,    // the exact overflow loss needs the parcels, not only their moments
    AtLeast,         // must be at least limit
    NeedsAnswerTime, // a service-level target needs the answer time it is measured at
};

class DomainError : public Error {
public:
    DomainError(Input input, Rule rule, double limit = NAN, double value = NAN);

    Input input() const { return input_; }
    Rule rule() const { return rule_; }
    double limit() const { return limit_; }
    double value() const { return value_; } // the refused value, where known

private:
    Input input_;
    Rule rule_;
    double limit_, value_;
};

// Why no answer exists within the engine's range.
enum class Shortfall : std::uint8_t {
    Channels,        // the target needs more than limit channels
    Agents,          // the traffic needs more than limit agents for a stable queue
    AgentsForTarget, // target() cannot be met with up to limit agents
    TrafficTooSmall, // the traffic for the target is below limit erlangs
    TrafficTooLarge, // the traffic for the target exceeds limit erlangs
    AllSources,      // even as many channels as sources block more than the target
    NeverBlocked,    // with as many channels as sources no call is blocked
    Scheduled,       // the staff to schedule exceeds limit
};

class UnreachableTarget : public Error {
public:
    UnreachableTarget(Shortfall shortfall, double limit = NAN, Input target = Input::Loss);

    Shortfall shortfall() const { return shortfall_; }
    double limit() const { return limit_; }
    Input target() const { return target_; } // the target that cannot be met

private:
    Shortfall shortfall_;
    double limit_;
    Input target_;
};

class IterationLimit : public Error {
public:
    using Error::Error;
};

// The exact overflow model was given count parcels; it takes 1 to limit.
class ParcelCount : public Error {
public:
    ParcelCount(double count, double limit);

    double count() const { return count_; }
    double limit() const { return limit_; }

private:
    double count_, limit_;
};

// The exact overflow chain of these groups has states states, above limit:
// its solve would take more memory and time than a planner waits for.
class TooManyStates : public Error {
public:
    TooManyStates(double states, double limit);

    double states() const { return states_; }
    double limit() const { return limit_; }

private:
    double states_, limit_;
};

// The English name of an input, as in "the traffic", and a limit as the
// engine writes it: the shortest of up to 15 significant digits.
std::string InputName(Input input);
std::string LimitText(double limit);

} // namespace tavik::planner
