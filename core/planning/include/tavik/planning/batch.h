// Batches of questions: one question of a command per row of a CSV whose
// header names the command's inputs by their option names ("traffic",
// "per-user", ...). This part says which inputs each command takes, builds
// a row's question from its cells and the batch's own values, checks it,
// and answers it; tavik/planning/batch_reader.h reads the rows.
//
// A row's cell is its own; where it is empty the batch's value stands in,
// except that a row giving any form of the traffic (or the retry or the
// sources) takes none of the batch's. A row whose inputs are bad is a fault
// of the file; a row whose question has no answer in its model (a target
// out of reach, more channels than sources, a queue its agents cannot keep
// stable) gets its failure beside it and the batch goes on.
#pragma once

#include "tavik/planner/offered.h"
#include "tavik/planner/overflow.h"
#include "tavik/planning/catalogue.h"
#include "tavik/planning/question.h"

#include <array>
#include <cstdint>
#include <exception>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tavik::planning {

// Why a row's values make no question.
enum class RowRule : std::uint8_t {
    Missing,      // field is needed
    NoTraffic,    // one form of the traffic is needed
    OneTraffic,   // field is a second form of the traffic
    NotBoth,      // field and other are not given together
    NeedsOther,   // field needs other beside it
    WholeChannel, // a table's channels are a whole count from 1
};

class RowError : public Error {
public:
    RowError(RowRule rule, Field field, Field other = Field::Traffic);
    RowRule rule() const { return rule_; }
    Field field() const { return field_; } // the column the fault is said at
    Field other() const { return other_; }

private:
    RowRule rule_;
    Field field_, other_;
};

// An input of a row outside its own domain, with the field it came from.
class FieldDomainError : public planner::DomainError {
public:
    FieldDomainError(Field field, const planner::DomainError& e)
        : planner::DomainError(e), field_(field) {}
    Field field() const { return field_; }

private:
    Field field_;
};

// A row's question, whichever command it is of.
struct BatchQuestion {
    BatchCommand command = BatchCommand::Channels;
    Question question;                   // channels, traffic, blocking, table, agents, queue
    Field trafficField = Field::Traffic; // the field the traffic came from
    double channels = 0, traffic = 0;    // overflow: a group and the traffic offered to it
    double abandoned = 0, meanWait = 0;  // patience
    double carried = 0, carriedOn = 0, retry = 0; // offered
};

// The values a row has: its own cells, then the batch's where the rules
// above let them stand in, then the command's defaults (a loss of 0.05, a
// period of 3600 s, no shrinkage, no retry).
FieldValues RowValues(BatchCommand command, const FieldValues& row, const FieldValues& batch);

// The row's values over the batch's; the row's question, checked input by
// input. Raises RowError, or FieldDomainError for an input outside its own
// domain.
BatchQuestion BuildQuestion(BatchCommand command, const FieldValues& row, const FieldValues& batch);

// The fields the question reads: those its model, goal and form of the
// traffic take, whether given or not. A given field outside them is one the
// question does not use.
std::vector<Field> UsedFields(const BatchQuestion& q);

// Erlang B, or Extended Erlang B with a retry, or Engset with sources: the
// model of the values, set in q. Raises RowError for both.
void ChooseModel(const FieldValues& v, Question& q);

struct BatchAnswer {
    Answer answer;                      // the planning questions
    planner::OverflowMoments moments{}; // overflow
    planner::OfferedFigures offered{};  // offered
    double patience = kNone;            // patience
    std::exception_ptr failure;         // the question's own failure: no answer in its model
};

// The answer of a built question; never raises a tavik::Error, which is
// kept in failure instead.
BatchAnswer AnswerQuestion(const BatchQuestion& q);

} // namespace tavik::planning
