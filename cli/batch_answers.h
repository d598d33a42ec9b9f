// The answer columns of a batch of questions, per command: a header, a JSON
// key, how the figure is written and where it is in the answer.
#pragma once

#include "tavik/planning/batch.h"

#include <string>
#include <vector>

namespace erlangb {

// What the rows of a batch ask for besides the command's plain model.
struct BatchKinds {
    bool retry = false, sources = false; // Extended Erlang B, Engset rows
    bool erlangA = false;                // queue rows with a patience
    bool perUser = false;                // traffic rows asking for the users carried
    void Add(const tavik::planning::BatchQuestion& q);
};

struct AnswerColumn {
    const char* header;
    const char* key;
    enum Kind { Count, Erlangs, Probability, Seconds, Full } kind;
    double (*value)(const tavik::planning::BatchAnswer&);
};

std::vector<AnswerColumn> AnswerColumns(tavik::planning::BatchCommand command,
                                        const BatchKinds& kinds);

// The column's text of v: "-" for none, in full with exact.
std::string AnswerText(const AnswerColumn& c, double v, bool exact);

} // namespace erlangb
