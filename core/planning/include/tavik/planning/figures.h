// The figures of every answer, described once: for each, its key (JSON, a
// column's name), its English header, what it measures and where it is in
// the answer. erlangb's text, CSV and JSON and the window's tables are laid
// out from these lists; each front end writes a figure's number its own way
// by its kind.
#pragma once

#include "tavik/planning/batch.h"

#include <string_view>
#include <vector>

namespace tavik::planning {

enum class FigureKind : unsigned char {
    Count,       // channels, agents: whole, or real where the count is
    Erlangs,     // a traffic, four decimals
    Probability, // a probability or a share, six significant digits
    Seconds,     // a time, two decimals
    Full,        // shown in full (the users a traffic carries)
};

struct Figure {
    std::string_view key;    // "wait_probability"
    std::string_view header; // "P(wait)"; a time's says "(s)"
    FigureKind kind;
    // The figure of an answer, in the planner's real: f is the row of a
    // table, or the answer's own.
    Real (*of)(const BatchAnswer& a, const Figures& f);
};

// The figures of one count under a model, as a table's row gives them.
std::vector<Figure> CountFigures(Model model);

// The columns of a table of counts around an answer, in order: the count
// (channels or agents), then CountFigures.
std::vector<Figure> TableFigures(Model model);

// What the questions of a batch are besides their command's plain model.
struct QuestionKinds {
    bool plain = false;                  // Erlang B or Extended Erlang B rows
    bool retry = false, sources = false; // Extended Erlang B, Engset rows
    bool erlangA = false;                // queue rows with a patience
    bool perUser = false;                // traffic rows asking for the users carried
    bool queue = false;                  // traffic rows of agents answering a queue
    void Add(const BatchQuestion& q);
};

// The answer's figures for questions of these kinds, in order.
std::vector<Figure> AnswerFigures(BatchCommand command, const QuestionKinds& kinds);

} // namespace tavik::planning
