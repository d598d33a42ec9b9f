#include "batch_answers.h"

#include "output.h"

#include <cmath>
#include <string>

namespace erlangb {

namespace planning = tavik::planning;
using planning::BatchAnswer;
using planning::BatchCommand;

void BatchKinds::Add(const planning::BatchQuestion& q) {
    retry = retry || q.question.model == planning::Model::Retry;
    sources = sources || q.question.model == planning::Model::Engset;
    erlangA = erlangA || q.question.model == planning::Model::ErlangA;
    perUser = perUser || q.question.perUser.has_value();
}

namespace {

using C = AnswerColumn;

double D(Real v) {
    return static_cast<double>(v);
}

const C kChannels[] = {
    {"channels", "channels", C::Count, [](const BatchAnswer& a) { return a.answer.value; }},
    {"fractional", "fractional", C::Erlangs,
     [](const BatchAnswer& a) { return a.answer.fractional; }},
    {"blocking", "blocking", C::Probability,
     [](const BatchAnswer& a) { return D(a.answer.at.blocking); }}};
const C kTraffic{"traffic", "traffic", C::Erlangs,
                 [](const BatchAnswer& a) { return a.answer.value; }};
const C kUsers{"users", "users", C::Full, [](const BatchAnswer& a) { return a.answer.users; }};
const C kBlocking{"blocking", "blocking", C::Probability,
                  [](const BatchAnswer& a) { return D(a.answer.at.blocking); }};
const C kRetry[] = {{"offered traffic", "offered_traffic", C::Erlangs,
                     [](const BatchAnswer& a) { return a.answer.at.offered; }},
                    {"lost traffic", "lost_traffic", C::Erlangs,
                     [](const BatchAnswer& a) { return D(a.answer.at.lost); }}};
const C kTime{"time congestion", "time_congestion", C::Probability,
              [](const BatchAnswer& a) { return D(a.answer.at.timeCongestion); }};

// A queue's figures, those of Erlang A marked.
struct QueueColumn {
    C column;
    bool erlangA;
};
const QueueColumn kQueue[] = {
    {{"agents", "agents", C::Count, [](const BatchAnswer& a) { return a.answer.at.count; }}, false},
    {{"P(wait)", "wait_probability", C::Probability,
      [](const BatchAnswer& a) { return D(a.answer.at.blocking); }},
     false},
    {{"P(abandon)", "abandon_probability", C::Probability,
      [](const BatchAnswer& a) { return D(a.answer.at.abandon); }},
     true},
    {{"service level", "service_level", C::Probability,
      [](const BatchAnswer& a) { return D(a.answer.at.serviceLevel); }},
     false},
    {{"answered level", "service_level_answered", C::Probability,
      [](const BatchAnswer& a) { return D(a.answer.at.serviceLevelAnswered); }},
     true},
    {{"ASA (s)", "asa", C::Seconds, [](const BatchAnswer& a) { return D(a.answer.at.asa); }},
     false},
    {{"mean wait (s)", "mean_wait", C::Seconds,
      [](const BatchAnswer& a) { return D(a.answer.at.meanWait); }},
     true},
    {{"queue", "queue_length", C::Probability,
      [](const BatchAnswer& a) { return D(a.answer.at.queueLength); }},
     true},
    {{"occupancy", "occupancy", C::Probability,
      [](const BatchAnswer& a) { return a.answer.at.occupancy; }},
     false},
    {{"scheduled", "scheduled", C::Count,
      [](const BatchAnswer& a) { return a.answer.at.scheduled; }},
     false}};
const C kErlangC{"Erlang C", "erlang_c_agents", C::Count,
                 [](const BatchAnswer& a) { return a.answer.erlangC; }};
const C kPatience{"patience (s)", "patience", C::Seconds,
                  [](const BatchAnswer& a) { return a.patience; }};
const C kOverflow[] = {{"overflow mean", "overflow_mean", C::Probability,
                        [](const BatchAnswer& a) { return D(a.moments.mean); }},
                       {"overflow variance", "overflow_variance", C::Probability,
                        [](const BatchAnswer& a) { return D(a.moments.variance); }},
                       {"peakedness", "peakedness", C::Probability,
                        [](const BatchAnswer& a) { return D(a.moments.peakedness); }}};
const C kOffered[] = {{"offered traffic", "offered_traffic", C::Erlangs,
                       [](const BatchAnswer& a) { return a.offered.offeredTraffic; }},
                      {"total offered", "total_offered", C::Erlangs,
                       [](const BatchAnswer& a) { return a.offered.totalOffered; }},
                      {"blocking", "blocking", C::Probability,
                       [](const BatchAnswer& a) { return D(a.offered.blocking); }},
                      {"lost traffic", "lost_traffic", C::Erlangs,
                       [](const BatchAnswer& a) { return D(a.offered.lostTraffic); }}};

} // namespace

std::vector<AnswerColumn> AnswerColumns(BatchCommand command, const BatchKinds& kinds) {
    std::vector<C> columns;
    switch (command) {
    case BatchCommand::Channels:
        columns.assign(std::begin(kChannels), std::end(kChannels));
        break;
    case BatchCommand::Traffic:
    case BatchCommand::Table:
        columns.push_back(kTraffic);
        if (kinds.perUser) {
            columns.push_back(kUsers);
        }
        break;
    case BatchCommand::Blocking:
        columns.push_back(kBlocking);
        if (kinds.retry) {
            columns.insert(columns.end(), std::begin(kRetry), std::end(kRetry));
        }
        if (kinds.sources) {
            columns.push_back(kTime);
        }
        break;
    case BatchCommand::Agents:
    case BatchCommand::Queue:
        for (const QueueColumn& q : kQueue) {
            // A queue's agents are its input.
            const bool given = command == BatchCommand::Queue && q.column.kind == C::Count &&
                               std::string(q.column.key) == "agents";
            if (!given && (!q.erlangA || kinds.erlangA)) {
                columns.push_back(q.column);
            }
        }
        if (command == BatchCommand::Agents && kinds.erlangA) {
            columns.push_back(kErlangC);
        }
        break;
    case BatchCommand::Patience:
        columns.push_back(kPatience);
        break;
    case BatchCommand::Overflow:
        columns.assign(std::begin(kOverflow), std::end(kOverflow));
        break;
    case BatchCommand::Offered:
        columns.assign(std::begin(kOffered), std::end(kOffered));
        break;
    }
    return columns;
}

std::string AnswerText(const AnswerColumn& c, double v, bool exact) {
    if (std::isnan(v)) {
        return "-";
    }
    if (c.kind == C::Count) {
        return Count(v);
    }
    if (exact || c.kind == C::Full) {
        return ShortestDouble(v);
    }
    switch (c.kind) {
    case C::Erlangs:
        return Erlangs(v);
    case C::Seconds:
        return Seconds(v);
    default:
        break;
    }
    return Probability(v);
}

} // namespace erlangb
