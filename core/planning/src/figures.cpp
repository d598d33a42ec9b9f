/*
 * Tables of named figures, each a key, a header, a kind and a function that reads one value from a
 * batch answer or its Figures. The functions below choose which figures a batch command or model
 * shows, and in what order. Queue figures carry an Erlang A flag, so Erlang C output drops those
 * columns. Blocking figures grow with the models met, which QuestionKinds collects from each batch
 * question. The traffic commands reuse the queue table through OfQueueRow, which blanks queue
 * figures on rows without calls.
 */
#include "tavik/planning/figures.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <utility>

namespace tavik::planning {

namespace {

using K = FigureKind;
using A = BatchAnswer;
using F = Figures;

const Figure kBlocking{"blocking", "blocking", K::Probability,
                       [](const A&, const F& f) -> Real { return f.blocking; }};
// Reads the same blocking value as kBlocking; only the name differs.
const Figure kCallCongestion{"call_congestion", "call congestion", K::Probability,
                             [](const A&, const F& f) -> Real { return f.blocking; }};
const Figure kTimeCongestion{"time_congestion", "time congestion", K::Probability,
                             [](const A&, const F& f) -> Real { return f.timeCongestion; }};
const Figure kRetry[] = {{"offered_traffic", "offered traffic", K::Erlangs,
                          [](const A&, const F& f) -> Real { return f.offered; }},
                         {"lost_traffic", "lost traffic", K::Erlangs,
                          [](const A&, const F& f) -> Real { return f.lost; }}};

// A queue's figures, in order; those of Erlang A marked.
struct QueueFigure {
    Figure figure;
    bool erlangA;
};
const QueueFigure kQueue[] = {
    {{"agents", "agents", K::Count, [](const A&, const F& f) -> Real { return f.count; }}, false},
    {{"wait_probability", "P(wait)", K::Probability,
      [](const A&, const F& f) -> Real { return f.blocking; }},
     false},
    {{"abandon_probability", "P(abandon)", K::Probability,
      [](const A&, const F& f) -> Real { return f.abandon; }},
     true},
    {{"service_level", "service level", K::Probability,
      [](const A&, const F& f) -> Real { return f.serviceLevel; }},
     false},
    {{"service_level_answered", "answered level", K::Probability,
      [](const A&, const F& f) -> Real { return f.serviceLevelAnswered; }},
     true},
    {{"asa", "ASA (s)", K::Seconds, [](const A&, const F& f) -> Real { return f.asa; }}, false},
    {{"mean_wait", "mean wait (s)", K::Seconds,
      [](const A&, const F& f) -> Real { return f.meanWait; }},
     true},
    {{"queue_length", "queue", K::Probability,
      [](const A&, const F& f) -> Real { return f.queueLength; }},
     true},
    {{"occupancy", "occupancy", K::Probability,
      [](const A&, const F& f) -> Real { return f.occupancy; }},
     false},
    {{"scheduled", "scheduled", K::Count, [](const A&, const F& f) -> Real { return f.scheduled; }},
     false}};

const Figure kChannels[] = {
    {"channels", "channels", K::Count, [](const A& a, const F&) -> Real { return a.answer.value; }},
    {"fractional", "fractional", K::Erlangs,
     [](const A& a, const F&) -> Real { return a.answer.fractional; }},
    kBlocking};
// Reads the count from Figures, unlike kChannels, whose first figure reads the answer.
const Figure kChannelCount{"channels", "channels", K::Count,
                           [](const A&, const F& f) -> Real { return f.count; }};
const Figure kTraffic{"traffic", "traffic", K::Erlangs,
                      [](const A& a, const F&) -> Real { return a.answer.value; }};
// The calls of the handling time per period that a queue's traffic is, in
// four decimals as a traffic.
const Figure kCalls{"calls", "calls", K::Erlangs,
                    [](const A& a, const F&) -> Real { return a.answer.calls; }};
const Figure kUsers{"users", "users", K::Full,
                    [](const A& a, const F&) -> Real { return a.answer.users; }};
const Figure kErlangC{"erlang_c_agents", "Erlang C", K::Count,
                      [](const A& a, const F&) -> Real { return a.answer.erlangC; }};
const Figure kPatience{"patience", "patience (s)", K::Seconds,
                       [](const A& a, const F&) -> Real { return a.patience; }};
const Figure kOverflow[] = {{"overflow_mean", "overflow mean", K::Probability,
                             [](const A& a, const F&) -> Real { return a.moments.mean; }},
                            {"overflow_variance", "overflow variance", K::Probability,
                             [](const A& a, const F&) -> Real { return a.moments.variance; }},
                            {"peakedness", "peakedness", K::Probability,
                             [](const A& a, const F&) -> Real { return a.moments.peakedness; }}};
const Figure kOffered[] = {{"offered_traffic", "offered traffic", K::Erlangs,
                            [](const A& a, const F&) -> Real { return a.offered.offeredTraffic; }},
                           {"total_offered", "total offered", K::Erlangs,
                            [](const A& a, const F&) -> Real { return a.offered.totalOffered; }},
                           {"blocking", "blocking", K::Probability,
                            [](const A& a, const F&) -> Real { return a.offered.blocking; }},
                           {"lost_traffic", "lost traffic", K::Erlangs,
                            [](const A& a, const F&) -> Real { return a.offered.lostTraffic; }}};

// Filters kQueue, keeping its order: (false, true) gives agents, P(wait), service level, ASA,
// occupancy and scheduled.
std::vector<Figure> QueueFigures(bool erlangA, bool withAgents) {
    std::vector<Figure> figures;
    for (const QueueFigure& q : kQueue) {
        if ((withAgents || q.figure.key != "agents") && (!q.erlangA || erlangA)) {
            figures.push_back(q.figure);
        }
    }
    return figures;
}

// A queue's figure in a traffic batch, none for the rows of channels: their
// figures are the blocking's, not a queue's. A queue's traffic alone has
// its calls.
template <std::size_t I> Real OfQueueRow(const A& a, const F& f) {
    // A NaN calls value marks a row that is not a queue's, so it gets kNone in every queue column.
    return std::isnan(a.answer.calls) ? Real(kNone) : kQueue[I].figure.of(a, f);
}

// Each index gets its own OfQueueRow instantiation, a plain function that knows which kQueue entry
// to read; the pack expands to one Figure per entry.
template <std::size_t... I>
std::vector<Figure> QueueRowFigures(bool erlangA, std::index_sequence<I...>) {
    const Figure all[] = {
        {kQueue[I].figure.key, kQueue[I].figure.header, kQueue[I].figure.kind, &OfQueueRow<I>}...};
    std::vector<Figure> figures;
    for (std::size_t i = 0; i < std::size(all); ++i) {
        // Agents are always dropped here; kQueue[i] and all[i] are the same entry.
        if (all[i].key != "agents" && (!kQueue[i].erlangA || erlangA)) {
            figures.push_back(all[i]);
        }
    }
    return figures;
}

// Blocking, and what the models of the rows add to it.
std::vector<Figure> BlockingFigures(const QuestionKinds& kinds) {
    // Erlang B or retry in the batch, or no Engset at all, names it blocking; an all-Engset batch
    // calls it call congestion. Time congestion is added whenever Engset is present.
    std::vector<Figure> figures{kinds.plain || !kinds.sources ? kBlocking : kCallCongestion};
    if (kinds.retry) {
        figures.insert(figures.end(), std::begin(kRetry), std::end(kRetry));
    }
    if (kinds.sources) {
        figures.push_back(kTimeCongestion);
    }
    return figures;
}

} // namespace

// Each flag is only ever turned on, so the kinds cover every question added; queue is set only for
// queue models asked for traffic.
void QuestionKinds::Add(const BatchQuestion& q) {
    const Model m = q.question.model;
    plain = plain || m == Model::ErlangB || m == Model::Retry;
    retry = retry || m == Model::Retry;
    sources = sources || m == Model::Engset;
    erlangA = erlangA || m == Model::ErlangA;
    perUser = perUser || q.question.perUser.has_value();
    queue = queue || (IsQueue(m) && q.question.goal == Goal::Traffic);
}

std::vector<Figure> CountFigures(Model model) {
    if (IsQueue(model)) {
        return QueueFigures(model == Model::ErlangA, true);
    }
    QuestionKinds kinds;
    // For a single model, Engset gets call and time congestion, and Retry gets blocking, offered
    // and lost traffic.
    kinds.plain = model != Model::Engset;
    kinds.retry = model == Model::Retry;
    kinds.sources = model == Model::Engset;
    return BlockingFigures(kinds);
}

std::vector<Figure> TableFigures(Model model) {
    std::vector<Figure> figures = CountFigures(model);
    if (!IsQueue(model)) { // a queue's figures begin with its agents
        figures.insert(figures.begin(), kChannelCount);
    }
    return figures;
}

std::vector<Figure> AnswerFigures(BatchCommand command, const QuestionKinds& kinds) {
    switch (command) {
    case BatchCommand::Channels:
        return {std::begin(kChannels), std::end(kChannels)};
    case BatchCommand::Traffic:
    case BatchCommand::Table: {
        // Traffic always comes first, then users and the queue columns when the batch has them.
        std::vector<Figure> figures{kTraffic};
        if (kinds.perUser) {
            figures.push_back(kUsers);
        }
        if (kinds.queue) {
            // The figures the queue's agents have at that traffic.
            figures.push_back(kCalls);
            const std::vector<Figure> queue =
                QueueRowFigures(kinds.erlangA, std::make_index_sequence<std::size(kQueue)>());
            figures.insert(figures.end(), queue.begin(), queue.end());
        }
        return figures;
    }
    case BatchCommand::Blocking:
        return BlockingFigures(kinds);
    case BatchCommand::Agents:
    case BatchCommand::Queue: {
        // A queue's agents are its input.
        std::vector<Figure> figures = QueueFigures(kinds.erlangA, command == BatchCommand::Agents);
        // Agents under Erlang A also give the Erlang C agent count.
        if (command == BatchCommand::Agents && kinds.erlangA) {
            figures.push_back(kErlangC);
        }
        return figures;
    }
    case BatchCommand::Patience:
        return {kPatience};
    case BatchCommand::Overflow:
        return {std::begin(kOverflow), std::end(kOverflow)};
    case BatchCommand::Offered:
        // Offered falls through to the return below, as does any value outside the switch.
        break;
    }
    return {std::begin(kOffered), std::end(kOffered)};
}

} // namespace tavik::planning
