/*
 * Maps batch fields to and from their column names, and lists which columns each batch command
 * accepts. The names are looked up by position: index i in kFieldNames and the Field with value i
 * are the same field. FieldNamed normalises a header cell before comparing it, FieldsOf gives a
 * command's accepted fields, and FieldOf turns an engine input back into the field a user would
 * correct, using the field the row's traffic came from.
 */
#include "tavik/planning/batch.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace tavik::planning {

namespace {

using F = Field;

// Kept in Field's order, since FieldName indexes it with the enum's value.
const char* const kFieldNames[kFieldCount] = {
    "traffic",     "users",         "per-user",  "calls",         "hold",        "period",
    "ccs",         "channels",      "agents",    "loss",          "retry",       "sources",
    "answer-time", "service-level", "asa",       "max-occupancy", "max-abandon", "shrinkage",
    "patience",    "abandoned",     "mean-wait", "carried"};

// The columns each command accepts. A header naming anything outside its command's list is
// rejected by BatchReader.
constexpr Field kChannels[] = {F::Traffic, F::Users, F::PerUser, F::Calls, F::Hold,
                               F::Period,  F::Ccs,   F::Loss,    F::Retry, F::Sources};
constexpr Field kTraffic[] = {F::Channels, F::Loss, F::PerUser, F::Retry, F::Sources};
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

// No range check: f must be one of the first kFieldCount fields.
const char* FieldName(Field f) {
    return kFieldNames[static_cast<std::size_t>(f)];
}

// Lower-cases the name and turns '_' and ' ' into '-', so "Per_User" and "per user" both find
// per-user. Case and those separators are the only differences forgiven. A name matching no field
// gives nullopt.
std::optional<Field> FieldNamed(std::string_view name) {
    std::string key;
    for (unsigned char c : name) {
        key += c == '_' || c == ' ' ? '-' : static_cast<char>(std::tolower(c));
    }
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        if (key == kFieldNames[i]) {
            return static_cast<Field>(i);
        }
    }
    return std::nullopt;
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

// Indexed by BatchCommand's value, so the names follow the enum's order.
const char* CommandName(BatchCommand command) {
    static const char* const kNames[] = {"channels", "traffic",  "blocking", "table",  "agents",
                                         "queue",    "patience", "overflow", "offered"};
    return kNames[static_cast<std::size_t>(command)];
}

// The derived traffic, with or without retries, is blamed on whichever field gave it, e.g. calls.
// Holding and handling time both map to hold, and carried-on to channels. Inputs not listed fall
// back to the traffic field.
Field FieldOf(Input input, Field trafficField) {
    switch (input) {
    case Input::Traffic:
    case Input::OfferedWithRetries:
        return trafficField;
    case Input::Users:
        return F::Users;
    case Input::PerUser:
        return F::PerUser;
    case Input::Calls:
        return F::Calls;
    case Input::HoldingTime:
    case Input::HandlingTime:
        return F::Hold;
    case Input::Period:
        return F::Period;
    case Input::Ccs:
        return F::Ccs;
    case Input::Channels:
    case Input::CarriedOn:
        return F::Channels;
    case Input::Agents:
        return F::Agents;
    case Input::Loss:
        return F::Loss;
    case Input::Retry:
        return F::Retry;
    case Input::Sources:
        return F::Sources;
    case Input::AnswerTime:
        return F::AnswerTime;
    case Input::ServiceLevel:
        return F::ServiceLevel;
    case Input::Asa:
        return F::Asa;
    case Input::MaxOccupancy:
        return F::MaxOccupancy;
    case Input::Shrinkage:
        return F::Shrinkage;
    case Input::Patience:
        return F::Patience;
    case Input::MaxAbandon:
        return F::MaxAbandon;
    case Input::AbandonedShare:
        return F::Abandoned;
    case Input::MeanWait:
        return F::MeanWait;
    case Input::Carried:
        return F::Carried;
    default:
        break;
    }
    return trafficField;
}

} // namespace tavik::planning
