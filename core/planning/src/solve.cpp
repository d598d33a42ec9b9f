// Every model and direction, dispatched once.
#include "chart.h"
#include "tavik/planner.h"
#include "tavik/planning/question.h"

#include <algorithm>

namespace tavik::planning {

namespace pl = tavik::planner;

namespace {

// An Erlang C count's figures.
Figures QueueAt(double count, const pl::QueueFigures& c, int64_t scheduled) {
    Figures f;
    f.count = count;
    f.blocking = c.waitProbability;
    f.serviceLevel = c.serviceLevel;
    f.asa = c.averageSpeedOfAnswer;
    f.occupancy = c.occupancy;
    f.scheduled = static_cast<double>(scheduled);
    return f;
}

// The offered traffic of the question in erlangs; a queue's calls are held
// for its handling time.
double OfferedTraffic(const Question& q) {
    TrafficGiven t = q.traffic;
    if (IsQueue(q.model) && t.form == TrafficForm::Calls) {
        t.hold = q.handlingTime;
    }
    return Erlangs(t);
}

// The engine's queues take a time; with none there is no service level,
// which FiguresAt and SolveCount leave out.
double AnswerTime(const Question& q) {
    return q.answerTime.value_or(0);
}

pl::StaffingTargets Targets(const Question& q) {
    return {q.serviceLevel, q.asa, q.maxOccupancy};
}

// The smallest whole count for the target: channels, or Erlang C's agents.
// The blocking at it is the dimensioning's own.
double SolveCount(const Question& q, double traffic, Answer& a) {
    switch (q.model) {
    case Model::ErlangB: {
        const pl::ChannelSolution s = pl::ErlangBChannels(traffic, q.loss);
        a.fractional = s.fractional;
        a.at.blocking = s.blocking;
        return static_cast<double>(s.channels);
    }
    case Model::Retry: {
        const pl::ChannelSolution s = pl::ExtendedErlangBChannels(traffic, q.loss, q.retry);
        a.fractional = s.fractional;
        a.at.blocking = s.blocking;
        return static_cast<double>(s.channels);
    }
    case Model::Engset: {
        const pl::EngsetChannels s = pl::EngsetChannelsFor(q.sources, traffic, q.loss);
        a.at.blocking = s.congestion;
        return static_cast<double>(s.channels);
    }
    case Model::ErlangA: {
        const pl::AbandonStaffing s =
            pl::ErlangAAgents(traffic, q.handlingTime, q.patience, AnswerTime(q),
                              {q.serviceLevel, q.asa, q.maxAbandon, q.maxOccupancy}, q.shrinkage);
        // Beside it, what Erlang C asks for the same targets, where it has an answer.
        try {
            if (q.serviceLevel || q.asa || q.maxOccupancy) {
                a.erlangC =
                    static_cast<double>(pl::ErlangCAgents(traffic, q.handlingTime, AnswerTime(q),
                                                          Targets(q), q.shrinkage)
                                            .agents);
            }
        } catch (const Error&) {
            a.erlangC = kNone;
        }
        return static_cast<double>(s.agents);
    }
    case Model::ErlangC:
        break;
    }
    const pl::Staffing s =
        pl::ErlangCAgents(traffic, q.handlingTime, AnswerTime(q), Targets(q), q.shrinkage);
    // The staffing's own figures at its count: a day plan asks for many.
    a.at = QueueAt(static_cast<double>(s.agents), s.figures, s.scheduled);
    if (!q.answerTime) {
        a.at.serviceLevel = kNone;
    }
    return static_cast<double>(s.agents);
}

// The largest traffic a queue's agents take within its targets. The agents
// are those answering, as a queue's figures have them; the shrinkage gives
// the staff to schedule behind them.
double SolveQueueTraffic(const Question& q) {
    if (q.model == Model::ErlangA) {
        return pl::ErlangATraffic(q.channels, q.handlingTime, q.patience, AnswerTime(q),
                                  {q.serviceLevel, q.asa, q.maxAbandon, q.maxOccupancy})
            .traffic;
    }
    return pl::ErlangCTraffic(q.channels, q.handlingTime, AnswerTime(q), Targets(q)).traffic;
}

double SolveTraffic(const Question& q) {
    if (IsQueue(q.model)) {
        return SolveQueueTraffic(q);
    }
    switch (q.model) {
    case Model::Retry:
        return pl::ExtendedErlangBTraffic(q.channels, q.loss, q.retry);
    case Model::Engset:
        return pl::EngsetTraffic(q.sources, q.channels, q.loss);
    case Model::ErlangB:
    case Model::ErlangC:
    case Model::ErlangA:
        break;
    }
    return pl::ErlangBTraffic(q.channels, q.loss);
}

} // namespace

Figures FiguresAt(const Question& q, double count, double traffic) {
    Figures f;
    f.count = count;
    switch (q.model) {
    case Model::ErlangB:
        f.blocking = pl::ErlangB(count, traffic);
        break;
    case Model::Retry: {
        const pl::RetryFigures r = pl::ExtendedErlangB(count, traffic, q.retry);
        f.blocking = r.blocking;
        f.offered = r.offeredTraffic;
        f.lost = r.lostTraffic;
        break;
    }
    case Model::Engset: {
        const pl::EngsetFigures e = pl::Engset(q.sources, count, traffic);
        f.blocking = e.callCongestion;
        f.timeCongestion = e.timeCongestion;
        break;
    }
    case Model::ErlangC:
        f = QueueAt(count, pl::ErlangC(count, traffic, q.handlingTime, AnswerTime(q)),
                    pl::StaffToSchedule(count, q.shrinkage));
        break;
    case Model::ErlangA: {
        const pl::AbandonFigures e =
            pl::ErlangA(count, traffic, q.handlingTime, q.patience, AnswerTime(q));
        f.blocking = e.waitProbability;
        f.abandon = e.abandonProbability;
        f.serviceLevel = e.serviceLevel;
        f.serviceLevelAnswered = e.serviceLevelAnswered;
        f.asa = e.averageSpeedOfAnswer;
        f.meanWait = e.meanWait;
        f.queueLength = e.queueLength;
        f.occupancy = e.occupancy;
        f.scheduled = static_cast<double>(pl::StaffToSchedule(count, q.shrinkage));
        break;
    }
    }
    if (IsQueue(q.model) && !q.answerTime) {
        f.serviceLevel = f.serviceLevelAnswered = kNone;
    }
    return f;
}

std::vector<Figures> Rows(const Question& q, double count, double traffic, int around,
                          int* answerRow) {
    const double whole = std::floor(count);
    double first = std::max(0.0, whole - around);
    double last = whole + around;
    if (q.model == Model::ErlangC) {
        first = std::max(first, std::floor(traffic) + 1); // the smallest stable queue
    }
    if (q.model == Model::ErlangA) {
        first = std::max(first, 1.0); // callers who hang up keep any queue stable
    }
    if (q.model == Model::Engset) {
        last = std::min(last, q.sources);
    }
    last = std::min(last, pl::kMaxSize);
    std::vector<Figures> rows;
    if (answerRow) {
        *answerRow = -1;
    }
    for (double n = first; n <= last; ++n) {
        if (answerRow && n == whole && whole == count) {
            *answerRow = static_cast<int>(rows.size());
        }
        try {
            rows.push_back(FiguresAt(q, n, traffic));
        } catch (const pl::DomainError& e) {
            // Few channels may push the traffic with retries past the range.
            if (e.input() != Input::OfferedWithRetries) {
                throw;
            }
        }
    }
    return rows;
}

Answer Solve(const Question& q) {
    Answer a;
    double count = q.channels, traffic = 0;
    if (q.goal == Goal::Traffic) {
        if (q.perUser) {
            planner::CheckInput(Input::PerUser, *q.perUser);
        }
        traffic = SolveTraffic(q);
        a.value = traffic;
        if (q.perUser) {
            a.users = std::trunc(traffic / *q.perUser);
        }
        if (IsQueue(q.model)) {
            planner::CheckInput(Input::Period, q.traffic.period);
            a.calls = traffic * q.traffic.period / q.handlingTime;
        }
    } else {
        traffic = OfferedTraffic(q);
        if (q.goal == Goal::Count) {
            count = SolveCount(q, traffic, a);
            a.value = count;
        }
    }
    a.traffic = traffic;
    const Real solved = a.at.blocking;
    if (q.goal != Goal::Count || q.model != Model::ErlangC) {
        a.at = FiguresAt(q, count, traffic);
    }
    if (q.goal == Goal::Count && !IsQueue(q.model)) {
        a.at.blocking = solved; // as the dimensioning found it
    }
    if (q.goal == Goal::Figures) {
        a.value = static_cast<double>(IsQueue(q.model) ? a.at.serviceLevel : a.at.blocking);
    }
    if (q.around > 0) {
        a.rows = Rows(q, count, traffic, q.around, &a.answerRow);
    }
    if (q.chart) {
        a.chart = ChartOf(q, a);
    }
    return a;
}

} // namespace tavik::planning
