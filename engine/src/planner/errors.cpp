// The English descriptions of the planner's errors, built from their facts.
#include "tavik/planner/errors.h"
#include "tavik/planner/bounds.h"

#include <sstream>

namespace tavik::planner {

namespace {

// Each rule becomes a sentence that starts with the input's name. limit appears only in the
// AtMost, SizeRange, Peaked, EquivalentSize, BelowChannels, AtLeast and AboveTraffic texts, and
// value only in AboveTraffic.
std::string Describe(Input input, Rule rule, double limit, double value) {
    const std::string name = InputName(input);
    switch (rule) {
    case Rule::Finite:
        return name + " must be a finite number";
    case Rule::Positive:
        return name + " must be positive";
    case Rule::NotNegative:
        return name + " must not be negative";
    case Rule::AtMost:
        return name + " must be at most " + LimitText(limit);
    case Rule::Whole:
        return name + " must be a whole number";
    case Rule::OpenUnit:
        return name + " must be between 0 and 1";
    case Rule::Fraction:
        return name + " must be at least 0 and below 1";
    case Rule::UpToOne:
        return name + " must be above 0 and at most 1";
    case Rule::SizeRange:
        return name + " must be between 0 and " + LimitText(limit);
    case Rule::NoChannel:
        return name + " must be positive: no channel blocks every call";
    case Rule::BelowSources:
        return name + " must be below the source count: each source offers less than one erlang";
    case Rule::WithinSources:
        return "Engset needs at most as many channels as sources";
    // Here limit carries the traffic and value the agents, matching ErlangC's
    // DomainError(Input::Agents, Rule::AboveTraffic, traffic, agents). With 12.5 and 1 this reads
    // "with 12.5 erlangs on 1 agent the queue grows without bound". The singular appears only when
    // value is exactly 1.
    case Rule::AboveTraffic:
        return "Erlang C needs more agents than erlangs: with " + LimitText(limit) +
               " erlangs on " + LimitText(value) + (value == 1 ? " agent" : " agents") +
               " the queue grows without bound";
    case Rule::TargetRequired:
        return "staffing needs at least one target";
    case Rule::NeedsAnswerTime:
        return name + " needs an answer time";
    // The bounds come from the kMinPatienceRatio and kMaxPatienceRatio constants rather than from
    // limit, and are cast to the double that LimitText takes.
    case Rule::PatienceRatio:
        return name + " must be from " + LimitText(static_cast<double>(kMinPatienceRatio)) +
               " to " + LimitText(static_cast<double>(kMaxPatienceRatio)) + " handling times";
    case Rule::Peaked:
        return name + " must be at least the mean, " + LimitText(limit) +
               ": smooth traffic has no equivalent random group";
    case Rule::EquivalentSize:
        return "the equivalent random group of this mean and variance would exceed " +
               LimitText(limit) + " erlangs or channels";
    case Rule::BelowChannels:
        return name + " must be below the channel count, " + LimitText(limit);
    case Rule::UnitRange:
        return name + " must be from 0 to 1";
    case Rule::AtLeast:
        return name + " must be at least " + LimitText(limit);
    case Rule::NeedsParcels:
        return "the exact overflow loss needs the offered parcels, not only the mean and "
               "variance of their overflow";
    }
    // This is reached only by a rule that the switch does not list.
    return name + " is out of range";
}

// A queue's target as a shortfall names it.
std::string TargetName(Input target) {
    // Any input other than service level, ASA or abandonment gets the occupancy wording.
    // AgentsForTarget calls this directly, while TrafficFor first filters with IsQueueTarget.
    return target == Input::ServiceLevel ? "the service-level target"
           : target == Input::Asa        ? "the ASA target"
           : target == Input::MaxAbandon ? "the abandonment target"
                                         : "the maximum occupancy target";
}

// These are exactly the four inputs that TargetName has wording for; any other target, such as
// Erlang B's loss, is called "this target".
bool IsQueueTarget(Input target) {
    return target == Input::ServiceLevel || target == Input::Asa || target == Input::MaxAbandon ||
           target == Input::MaxOccupancy;
}

// The queues' traffic names the target it is for; Erlang B's has one. Piece
// by piece, where GCC 12 at -O3 sees a false overlap in "literal" + string.
std::string TrafficFor(Input target, const char* how, double limit) {
    // For example, Input::Loss with " is below " and 1e-308 gives "the traffic for this target is
    // below 1e-308 erlangs".
    std::string text = "the traffic for ";
    text += IsQueueTarget(target) ? TargetName(target) : "this target";
    text += how;
    text += LimitText(limit);
    text += " erlangs";
    return text;
}

// target is read only for AgentsForTarget and the two traffic shortfalls; the other texts ignore
// it.
std::string Describe(Shortfall shortfall, double limit, Input target) {
    switch (shortfall) {
    case Shortfall::Channels:
        return "the target needs more than " + LimitText(limit) + " channels";
    case Shortfall::Agents:
        return "the traffic needs more than " + LimitText(limit) + " agents";
    case Shortfall::AgentsForTarget:
        return TargetName(target) + " cannot be met with up to " + LimitText(limit) + " agents";
    case Shortfall::TrafficTooSmall:
        return TrafficFor(target, " is below ", limit);
    case Shortfall::TrafficTooLarge:
        return TrafficFor(target, " exceeds ", limit);
    case Shortfall::AllSources:
        return "even as many channels as sources block more than the target";
    case Shortfall::NeverBlocked:
        return "with as many channels as sources no call is ever blocked";
    // The 10^k form is used only when log10 of the limit is whole and the limit is at least 1e10.
    // So 1e15 prints as 10^15, while 2e10 and 1e9 go through LimitText.
    case Shortfall::Scheduled:
        // Past 10^10 a power of ten reads better as one: 10^15.
        return "the staff to schedule exceeds " +
               (limit >= 1e10 && log10(limit) == round(log10(limit))
                    ? "10^" + std::to_string(static_cast<int>(log10(limit)))
                    : LimitText(limit)) +
               " at this shrinkage";
    }
    // This is reached only by a shortfall that the switch does not list.
    return "the target cannot be met";
}

} // namespace

// Each name carries its article, so Describe and TargetName can open a sentence with it unchanged.
std::string InputName(Input input) {
    switch (input) {
    case Input::Traffic:
        return "the traffic";
    case Input::Channels:
        return "the channel count";
    case Input::Loss:
        return "the loss target";
    case Input::Retry:
        return "the retry fraction";
    case Input::Sources:
        return "the source count";
    case Input::Agents:
        return "the agent count";
    case Input::HandlingTime:
        return "the handling time";
    case Input::HoldingTime:
        return "the holding time";
    case Input::AnswerTime:
        return "the answer time";
    case Input::ServiceLevel:
        return "the service-level target";
    case Input::Asa:
        return "the ASA target";
    case Input::MaxOccupancy:
        return "the maximum occupancy";
    case Input::Shrinkage:
        return "the shrinkage";
    case Input::Calls:
        return "the call count";
    case Input::Period:
        return "the period";
    case Input::Ccs:
        return "the CCS";
    case Input::Users:
        return "the user count";
    case Input::PerUser:
        return "the traffic per user";
    case Input::OfferedWithRetries:
        return "the offered traffic with retries";
    case Input::Patience:
        return "the patience";
    case Input::MaxAbandon:
        return "the abandonment target";
    case Input::AbandonedShare:
        return "the abandoned share";
    case Input::MeanWait:
        return "the mean wait";
    case Input::OverflowMean:
        return "the overflow mean";
    case Input::OverflowVariance:
        return "the overflow variance";
    case Input::OverflowMethod:
        return "the overflow method";
    case Input::CarriedOn:
        return "the channel count carrying it";
    case Input::Carried:
        return "the carried traffic";
    }
    // This is reached only by an input that the switch does not list.
    return "the input";
}

// The stream gives up to 15 significant digits, so 0.25 prints as 0.25 and 1e-308 stays 1e-308.
// Whole values below kPlainDecimalLimit in size are rewritten through long long, so no exponent
// form survives for them.
std::string LimitText(double limit) {
    std::ostringstream out;
    out.precision(15);
    out << limit;
    std::string text = out.str();
    // 1e+08 reads as a count a planner types: 100000000.
    if (limit == floor(limit) && fabs(limit) < kPlainDecimalLimit) {
        text = std::to_string(static_cast<long long>(limit));
    }
    return text;
}

// The message is built once from the facts, and the facts are also kept in fields, so callers can
// branch on the input, rule, limit and value without parsing text.
DomainError::DomainError(Input input, Rule rule, double limit, double value)
    : Error(Describe(input, rule, limit, value)), input_(input), rule_(rule), limit_(limit),
      value_(value) {}

// For example, a count of 0 with a limit of 50 reads "the exact overflow model takes 1 to 50
// parcels, not 0".
ParcelCount::ParcelCount(double count, double limit)
    : Error("the exact overflow model takes 1 to " + LimitText(limit) + " parcels, not " +
            LimitText(count)),
      count_(count), limit_(limit) {}

// Both the requested state count and the solvable limit go through LimitText, so whole counts
// print without an exponent.
TooManyStates::TooManyStates(double states, double limit)
    : Error("the exact overflow chain would have " + LimitText(states) + " states, more than the " +
            LimitText(limit) + " it solves"),
      states_(states), limit_(limit) {}

// The shortfall, limit and target are kept alongside the message; target affects the text only for
// the shortfalls that name a target.
UnreachableTarget::UnreachableTarget(Shortfall shortfall, double limit, Input target)
    : Error(Describe(shortfall, limit, target)), shortfall_(shortfall), limit_(limit),
      target_(target) {}

} // namespace tavik::planner
