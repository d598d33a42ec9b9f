// The catalogue of a planning question's inputs: one entry for each named
// value a planner gives (an option of erlangb, a batch column, a window
// field), and one for each input of the models that an error may name.
//
// Everything that maps an input to a name reads it from here: erlangb's
// options are "--" and the field's key, a batch header names the key, the
// window's field is the entry's window key. Each front end words an input in
// its own language, keyed by these entries; none keeps a table of its own.
#pragma once

#include "tavik/planner/errors.h"
#include "tavik/planner/inputs.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace tavik::planning {

using planner::Input;
// An input's own domain, as the engine checks it; raises DomainError.
using planner::CheckInput;

// A named value of a question, as the planner types it.
enum class Field : std::uint8_t {
    Traffic,
    Users,
    PerUser,
    Calls,
    Hold,
    Period,
    Ccs,
    Channels,
    Agents,
    Loss,
    Retry,
    Sources,
    AnswerTime,
    ServiceLevel,
    Asa,
    MaxOccupancy,
    MaxAbandon,
    Shrinkage,
    Patience,
    Abandoned,
    MeanWait,
    Carried,
    // The overflow question's own; no batch takes them.
    Parcel, // CHANNELS:TRAFFIC
    Mean,
    Variance,
    OverflowChannels,
    Method, // a name, not a number
};
inline constexpr std::size_t kFieldCount = static_cast<std::size_t>(Field::Method) + 1;

// What a field's number measures.
enum class Unit : std::uint8_t {
    Erlangs,
    Count,   // whole or fractional channels, agents, sources, users, calls
    Seconds, // a time
    Share,   // a probability or a share, from 0 to 1
    Ccs,     // hundred-call seconds per hour
    Name,    // not a number
};

struct FieldEntry {
    Field field;
    std::string_view key; // the batch column and, after "--", the option
    Unit unit;
    bool count; // a count: its text may be hexadecimal, as in the calculator
};

// The entry of a field; its key, as in "per-user".
const FieldEntry& EntryOf(Field f);
const char* FieldName(Field f);
// "--per-user".
std::string OptionName(Field f);
// The field a header cell names: case aside, '_' and ' ' read as '-'.
std::optional<Field> FieldNamed(std::string_view name);

struct InputEntry {
    Input input;
    Field field;             // where the input is given; the traffic's is its form's
    std::string_view window; // the planner window's field, empty where it has none
    bool optional;           // a target that may be left out
};

// The entry of an input.
const InputEntry& EntryOf(Input input);
// The field that gives an input; the traffic's is trafficField, the field
// its form came from.
Field FieldOf(Input input, Field trafficField = Field::Traffic);
// Whether the input is a target a question may leave out.
bool IsOptional(Input input);

// The questions a planner asks, each a command of erlangb and a row of its
// batches.
enum class BatchCommand {
    Channels,
    Traffic,
    Blocking,
    Table,
    Agents,
    Queue,
    Patience,
    Overflow,
    Offered
};

// The inputs a question may be given, in the order its help lists them.
std::span<const Field> FieldsOf(BatchCommand command);
const char* CommandName(BatchCommand command);

// Values by field; empty where not given.
using FieldValues = std::array<std::optional<double>, kFieldCount>;
inline const std::optional<double>& ValueAt(const FieldValues& v, Field f) {
    return v[static_cast<std::size_t>(f)];
}
inline std::optional<double>& ValueAt(FieldValues& v, Field f) {
    return v[static_cast<std::size_t>(f)];
}

} // namespace tavik::planning
