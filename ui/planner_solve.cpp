/*
 * Computes what the planner window shows, without Qt. Solve first settles the count or traffic the
 * goal asks for through the engine's solvers. It then evaluates the model's figures there with At,
 * builds sensitivity rows of whole counts around that point, and adds the chart. Every figure is
 * filled by At, so a figure the model lacks stays kNone throughout. Engine errors pass to the
 * caller.
 */
#include "planner_solve.h"

#include "tavik/planner.h"

#include <algorithm>
#include <sstream>

namespace planner_window {

namespace pl = tavik::planner;

namespace {

// Fills only the chosen model's figures; every other field keeps its NaN.
Figures At(const Inputs& in, double count, double traffic) {
    Figures f;
    f.count = count;
    switch (in.model) {
    case Model::ErlangB:
        f.blocking = static_cast<double>(pl::ErlangB(count, traffic));
        break;
    case Model::Retry: {
        const pl::RetryFigures r = pl::ExtendedErlangB(count, traffic, in.retry);
        f.blocking = static_cast<double>(r.blocking);
        f.offered = r.offeredTraffic;
        f.lost = static_cast<double>(r.lostTraffic);
        break;
    }
    case Model::Engset: {
        const pl::EngsetFigures e = pl::Engset(in.sources, count, traffic);
        f.blocking = static_cast<double>(e.callCongestion);
        f.timeCongestion = static_cast<double>(e.timeCongestion);
        break;
    }
    case Model::ErlangC: {
        const pl::QueueFigures q = pl::ErlangC(count, traffic, in.handlingTime, in.answerTime);
        f.blocking = static_cast<double>(q.waitProbability);
        f.serviceLevel = static_cast<double>(q.serviceLevel);
        f.asa = static_cast<double>(q.averageSpeedOfAnswer);
        f.occupancy = q.occupancy;
        // Scheduled staff comes from the count cut to a whole number and the shrinkage.
        f.scheduled =
            static_cast<double>(pl::StaffToSchedule(static_cast<int64_t>(count), in.shrinkage));
        break;
    }
    }
    return f;
}

// The blocking against the offered traffic, for the answer's count and its
// neighbours, over a span around the answer's traffic.
void BlockingChart(const Inputs& in, Answer& a) {
    const double count = a.at.count, traffic = a.traffic;
    // The curves span half to 1.5 times the traffic, plus 0.5: traffic 10 gives 5 to 15.5 in 61
    // points. The floor of 1e-3 keeps the start positive.
    const double from = std::max(traffic * 0.5, 1e-3), to = traffic * 1.5 + 0.5;
    double smallest = 1, largest = 0;
    // Neighbours below zero, or above the source count for Engset, get no curve.
    for (double n : {count - 1, count, count + 1}) {
        if (n < 0 || (in.model == Model::Engset && n > in.sources)) {
            continue;
        }
        Curve c;
        std::ostringstream name; // a fractional count keeps its fraction: 32.4
        name << n;
        c.name = name.str();
        for (int i = 0; i <= 60; ++i) {
            const double t = from + (to - from) * i / 60;
            // Engset traffic must stay below the source count, so the curve ends there.
            if (in.model == Model::Engset && !(t < in.sources)) {
                break;
            }
            const double b = At(in, n, t).blocking;
            // Zero or NaN blocking is dropped, since a log axis cannot show it.
            if (b > 0) {
                c.points.emplace_back(t, b);
                smallest = std::min(smallest, b);
                largest = std::max(largest, b);
            }
        }
        a.chart.curves.push_back(std::move(c));
    }
    // The target line is the loss asked for; when figures are the goal, it is the computed
    // blocking.
    const double target = in.goal == Goal::Figures ? a.at.blocking : in.loss;
    a.chart.targets.push_back({target, 0});
    a.chart.marker = {traffic, a.at.blocking};
    // The scale turns logarithmic when the plotted blocking spans more than two decades, as from
    // 0.0005 to 0.2.
    a.chart.logBlocking = largest > 0 && smallest < largest / 100;
}

void QueueChart(const Inputs& in, Answer& a) {
    // Service level sits on the left axis and ASA on the right, matching the target indices 0 and
    // 1 below.
    Curve level{"service level", {}, false}, speed{"ASA", {}, true};
    for (const Figures& f : a.rows) {
        level.points.emplace_back(f.count, f.serviceLevel);
        speed.points.emplace_back(f.count, f.asa);
    }
    a.chart.curves = {level, speed};
    if (in.serviceLevel) {
        a.chart.targets.push_back({*in.serviceLevel, 0});
    }
    if (in.asa) {
        a.chart.targets.push_back({*in.asa, 1});
    }
    a.chart.marker = {a.at.count, a.at.serviceLevel};
}

} // namespace

Answer Solve(const Inputs& in) {
    Answer a;
    // Both start from the inputs; each branch overwrites only the one it solves for.
    double count = in.channels, traffic = in.traffic;
    if (in.model == Model::ErlangC) {
        if (in.goal == Goal::Count) {
            pl::StaffingTargets targets{in.serviceLevel, in.asa, in.maxOccupancy};
            const pl::Staffing s =
                pl::ErlangCAgents(traffic, in.handlingTime, in.answerTime, targets, in.shrinkage);
            count = static_cast<double>(s.agents);
        } else if (count != std::floor(count)) {
            throw pl::DomainError("the agent count must be a whole number");
        }
        a.value = count;
    } else if (in.goal == Goal::Count) {
        switch (in.model) {
        case Model::Retry: {
            const pl::ChannelSolution s = pl::ExtendedErlangBChannels(traffic, in.loss, in.retry);
            count = static_cast<double>(s.channels);
            a.fractional = s.fractional;
            break;
        }
        // Engset's solver gives no fractional count, so fractional stays NaN.
        case Model::Engset:
            count =
                static_cast<double>(pl::EngsetChannelsFor(in.sources, traffic, in.loss).channels);
            break;
        default: {
            const pl::ChannelSolution s = pl::ErlangBChannels(traffic, in.loss);
            count = static_cast<double>(s.channels);
            a.fractional = s.fractional;
            break;
        }
        }
        a.value = count;
    } else if (in.goal == Goal::Traffic) {
        switch (in.model) {
        case Model::Retry:
            traffic = pl::ExtendedErlangBTraffic(count, in.loss, in.retry);
            break;
        case Model::Engset:
            traffic = pl::EngsetTraffic(in.sources, count, in.loss);
            break;
        default:
            traffic = pl::ErlangBTraffic(count, in.loss);
            break;
        }
        a.value = traffic;
    }
    a.traffic = traffic;
    a.at = At(in, count, traffic);
    // A Figures answer is the service level for a queue and the blocking otherwise.
    if (in.goal == Goal::Figures) {
        a.value = in.model == Model::ErlangC ? a.at.serviceLevel : a.at.blocking;
    }
    // The sensitivity table: whole counts around the answer, within the model.
    const double whole = std::floor(count);
    double first = std::max(0.0, whole - in.around);
    double last = whole + in.around;
    if (in.model == Model::ErlangC) {
        // Erlang C rows start above the traffic, so 8.4 Erl gives at least 9 agents; the queue
        // needs more agents than erlangs.
        first = std::max(first, std::floor(traffic) + 1);
    }
    if (in.model == Model::Engset) {
        // Engset rows stop at the source count.
        last = std::min(last, in.sources);
    }
    // If first exceeds last, the table is empty.
    for (double n = first; n <= last; ++n) {
        // The answer gets a highlighted row only when its count is whole; a count such as 12.5
        // gets none.
        if (n == whole && whole == count) {
            a.answerRow = static_cast<int>(a.rows.size());
        }
        a.rows.push_back(At(in, n, traffic));
    }
    if (in.model == Model::ErlangC) {
        QueueChart(in, a);
    } else {
        BlockingChart(in, a);
    }
    return a;
}

} // namespace planner_window
