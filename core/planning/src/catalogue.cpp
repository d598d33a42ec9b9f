/*
 * A catalogue of batch fields and engine inputs, in two constexpr tables. Each Field entry gives
 * its key, its unit and a count flag; each Input entry gives the field it is blamed on, a name and
 * whether it is optional. Both tables are in their enum's order, checked at compile time, so every
 * lookup indexes them directly. The file also lists the fields each batch command accepts; here
 * the traffic command also takes a queue's fields, so it can ask what traffic a number of agents
 * carries.
 */
#include "tavik/planning/catalogue.h"

#include <algorithm>
#include <cctype>

namespace tavik::planning {

namespace {

using F = Field;
using U = Unit;

// In Field's order.
constexpr FieldEntry kFields[kFieldCount] = {
    {F::Traffic, "traffic", U::Erlangs, false},
    {F::Users, "users", U::Count, true},
    {F::PerUser, "per-user", U::Erlangs, false},
    {F::Calls, "calls", U::Count, true},
    {F::Hold, "hold", U::Seconds, false},
    {F::Period, "period", U::Seconds, false},
    {F::Ccs, "ccs", U::Ccs, false},
    {F::Channels, "channels", U::Count, true},
    {F::Agents, "agents", U::Count, true},
    {F::Loss, "loss", U::Share, false},
    {F::Retry, "retry", U::Share, false},
    {F::Sources, "sources", U::Count, true},
    {F::AnswerTime, "answer-time", U::Seconds, false},
    {F::ServiceLevel, "service-level", U::Share, false},
    {F::Asa, "asa", U::Seconds, false},
    {F::MaxOccupancy, "max-occupancy", U::Share, false},
    {F::MaxAbandon, "max-abandon", U::Share, false},
    {F::Shrinkage, "shrinkage", U::Share, false},
    {F::Patience, "patience", U::Seconds, false},
    {F::Abandoned, "abandoned", U::Share, false},
    {F::MeanWait, "mean-wait", U::Seconds, false},
    {F::Carried, "carried", U::Erlangs, false},
    {F::Parcel, "parcel", U::Name, false},
    {F::Mean, "mean", U::Erlangs, false},
    {F::Variance, "variance", U::Erlangs, false},
    {F::OverflowChannels, "overflow-channels", U::Count, true},
    {F::Method, "method", U::Name, false},
};

// In Input's order. Inputs the engine derives (the offered traffic with
// retries) are blamed on the field a planner would change.
constexpr InputEntry kInputs[] = {
    {Input::Traffic, F::Traffic, "traffic", false},
    {Input::Channels, F::Channels, "channels", false},
    {Input::Loss, F::Loss, "loss", false},
    {Input::Retry, F::Retry, "retry", false},
    {Input::Sources, F::Sources, "sources", false},
    {Input::Agents, F::Agents, "channels", false},
    {Input::HandlingTime, F::Hold, "hold", false},
    {Input::HoldingTime, F::Hold, "hold", false},
    {Input::AnswerTime, F::AnswerTime, "answerTime", true},
    {Input::ServiceLevel, F::ServiceLevel, "serviceLevel", true},
    {Input::Asa, F::Asa, "asa", true},
    {Input::MaxOccupancy, F::MaxOccupancy, "maxOccupancy", true},
    {Input::Shrinkage, F::Shrinkage, "shrinkage", false},
    {Input::Calls, F::Calls, "calls", false},
    {Input::Period, F::Period, "period", false},
    {Input::Ccs, F::Ccs, "traffic", false},
    {Input::OfferedWithRetries, F::Retry, "retry", false},
    {Input::Users, F::Users, "", false},
    {Input::PerUser, F::PerUser, "", false},
    {Input::Patience, F::Patience, "patience", false},
    {Input::MaxAbandon, F::MaxAbandon, "maxAbandon", true},
    {Input::AbandonedShare, F::Abandoned, "", false},
    {Input::MeanWait, F::MeanWait, "", false},
    {Input::OverflowMean, F::Mean, "", false},
    {Input::OverflowVariance, F::Variance, "", false},
    {Input::OverflowMethod, F::Method, "", false},
    {Input::Carried, F::Carried, "carried", false},
    {Input::CarriedOn, F::Channels, "carriedOn", false},
};
// Holds only while CarriedOn stays the last Input; an input added after it without an entry breaks
// the build here.
static_assert(std::size(kInputs) == static_cast<std::size_t>(Input::CarriedOn) + 1);

// Each entry's enum value must equal its index. Otherwise EntryOf would return a different field's
// entry, so a reordered table fails to compile.
constexpr bool InOrder() {
    for (std::size_t i = 0; i < std::size(kFields); ++i) {
        if (static_cast<std::size_t>(kFields[i].field) != i) {
            return false;
        }
    }
    for (std::size_t i = 0; i < std::size(kInputs); ++i) {
        if (static_cast<std::size_t>(kInputs[i].input) != i) {
            return false;
        }
    }
    return true;
}
static_assert(InOrder(), "the catalogue's entries are looked up by their enum's value");

// The columns each batch command accepts, used to check a batch file's header.
constexpr Field kChannels[] = {F::Traffic, F::Users, F::PerUser, F::Calls, F::Hold,
                               F::Period,  F::Ccs,   F::Loss,    F::Retry, F::Sources};
// The traffic of channels at a loss, or of agents within a queue's targets.
constexpr Field kTraffic[] = {F::Channels,   F::Loss,         F::PerUser,  F::Retry,
                              F::Sources,    F::Agents,       F::Hold,     F::Period,
                              F::AnswerTime, F::ServiceLevel, F::Asa,      F::MaxOccupancy,
                              F::Patience,   F::MaxAbandon,   F::Shrinkage};
constexpr Field kBlocking[] = {F::Channels, F::Traffic, F::Users, F::PerUser, F::Calls,
                               F::Hold,     F::Period,  F::Ccs,   F::Retry,   F::Sources};
constexpr Field kTable[] = {F::Channels, F::Loss, F::Retry, F::Sources};
constexpr Field kAgents[] = {F::Traffic,      F::Users,     F::PerUser,    F::Calls,        F::Ccs,
                             F::Period,       F::Hold,      F::AnswerTime, F::ServiceLevel, F::Asa,
                             F::MaxOccupancy, F::Shrinkage, F::Patience,   F::MaxAbandon};
constexpr Field kQueue[] = {F::Agents, F::Traffic, F::Users,      F::PerUser,   F::Calls,   F::Ccs,
                            F::Period, F::Hold,    F::AnswerTime, F::Shrinkage, F::Patience};
constexpr Field kPatience[] = {F::Abandoned, F::MeanWait};
constexpr Field kOverflow[] = {F::Channels, F::Traffic};
constexpr Field kOffered[] = {F::Carried, F::Channels, F::Retry};

} // namespace

// No range check: f must index kFields.
const FieldEntry& EntryOf(Field f) {
    return kFields[static_cast<std::size_t>(f)];
}

// data() is safe to print because every key views a string literal, which ends in a NUL.
const char* FieldName(Field f) {
    return EntryOf(f).key.data(); // each key is a whole literal
}

// Example: MaxOccupancy gives "--max-occupancy".
std::string OptionName(Field f) {
    return "--" + std::string(EntryOf(f).key);
}

// Same normalisation as the header reader: lower case, with '_' and ' ' as '-', e.g. "Mean_Wait"
// finds mean-wait. Every entry is searched, so output fields such as parcel and method match too.
std::optional<Field> FieldNamed(std::string_view name) {
    std::string key;
    for (unsigned char c : name) {
        key += c == '_' || c == ' ' ? '-' : static_cast<char>(std::tolower(c));
    }
    for (const FieldEntry& e : kFields) {
        if (key == e.key) {
            return e.field;
        }
    }
    return std::nullopt;
}

// No range check: the value must lie within kInputs, which the static_assert above ties to
// CarriedOn.
const InputEntry& EntryOf(Input input) {
    return kInputs[static_cast<std::size_t>(input)];
}

// The traffic is blamed on the field the row used for it; every other input takes its table field,
// e.g. OfferedWithRetries maps to retry.
Field FieldOf(Input input, Field trafficField) {
    return input == Input::Traffic ? trafficField : EntryOf(input).field;
}

// In the table, only answer-time, service-level, asa, max-occupancy and max-abandon are marked
// optional.
bool IsOptional(Input input) {
    return EntryOf(input).optional;
}

// Offered, and any value outside the cases, get the offered list.
std::span<const Field> FieldsOf(BatchCommand command) {
    switch (command) {
    case BatchCommand::Channels:
        return kChannels;
    case BatchCommand::Traffic:
        return kTraffic;
    case BatchCommand::Blocking:
        return kBlocking;
    case BatchCommand::Table:
        return kTable;
    case BatchCommand::Agents:
        return kAgents;
    case BatchCommand::Queue:
        return kQueue;
    case BatchCommand::Patience:
        return kPatience;
    case BatchCommand::Overflow:
        return kOverflow;
    case BatchCommand::Offered:
        break;
    }
    return kOffered;
}

// Indexed by BatchCommand's value, so the order must follow the enum.
const char* CommandName(BatchCommand command) {
    static const char* const kNames[] = {"channels", "traffic",  "blocking", "table",  "agents",
                                         "queue",    "patience", "overflow", "offered"};
    return kNames[static_cast<std::size_t>(command)];
}

} // namespace tavik::planning
