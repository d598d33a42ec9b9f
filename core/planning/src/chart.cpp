#include "chart.h"

#include <algorithm>
#include <cmath>
#include <optional>

namespace tavik::planning {

namespace {

constexpr int kSteps = 60; // points per curve

// The figures at a point of a curve, or none where the point leaves the
// model's range (the traffic with retries past its bound).
std::optional<double> BlockingAt(const Question& q, double n, double t) {
    try {
        return static_cast<double>(FiguresAt(q, n, t).blocking);
    } catch (const planner::DomainError&) {
        return std::nullopt;
    }
}

// The blocking against the offered traffic, for the answer's count and two
// neighbours, over a span around the answer's traffic. The blocking turns
// from small to large over a few sqrt(A) erlangs, so the span and the
// neighbours' distance grow with the root of the size: the curves stay
// apart at any traffic, and the span stays within the model's range.
Chart BlockingChart(const Question& q, const Answer& a) {
    Chart chart;
    const double count = a.at.count, traffic = a.traffic;
    const double root = std::sqrt(std::max(traffic, count));
    const double half = std::min(0.5 * traffic, 4 * root + 1);
    const double from = std::max(traffic - half, 1e-3);
    const double to =
        std::min(traffic + half + (half < 0.5 * traffic ? 0 : 0.5), planner::kMaxSize);
    const double step = std::max(1.0, std::round(std::sqrt(count) / 5));
    double smallest = 1, largest = 0;
    for (double n : {count - step, count, count + step}) {
        if (n < 0 || n > planner::kMaxSize || (q.model == Model::Engset && n > q.sources)) {
            continue;
        }
        Curve c;
        c.count = n;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = from + (to - from) * i / kSteps;
            if (q.model == Model::Engset && !(t < q.sources)) {
                break;
            }
            const std::optional<double> b = BlockingAt(q, n, t);
            if (b && *b > 0) {
                c.points.emplace_back(t, *b);
                smallest = std::min(smallest, *b);
                largest = std::max(largest, *b);
            }
        }
        chart.curves.push_back(std::move(c));
    }
    const double target = q.goal == Goal::Figures ? static_cast<double>(a.at.blocking) : q.loss;
    chart.targets.push_back({target, Curve::Kind::Blocking, false});
    chart.marker = {traffic, static_cast<double>(a.at.blocking)};
    chart.logBlocking = largest > 0 && smallest < largest / 100;
    return chart;
}

// Erlang C: the service level and the ASA against the agents. Erlang A:
// the service level and the share who hang up, both shares on the left
// axis, and the ASA on the right only when it is a target.
Chart QueueChart(const Question& q, const Answer& a) {
    Chart chart;
    const bool abandon = q.model == Model::ErlangA;
    const bool staffing = q.goal != Goal::Figures; // the targets bind the answer
    Curve level{Curve::Kind::ServiceLevel, kNone, {}, false};
    Curve hangUps{Curve::Kind::Abandon, kNone, {}, false};
    Curve speed{Curve::Kind::Asa, kNone, {}, true};
    for (const Figures& f : a.rows) {
        level.points.emplace_back(f.count, static_cast<double>(f.serviceLevel));
        hangUps.points.emplace_back(f.count, static_cast<double>(f.abandon));
        speed.points.emplace_back(f.count, static_cast<double>(f.asa));
    }
    if (q.answerTime) {
        chart.curves.push_back(level); // without an answer time there is no service level
    }
    if (abandon) {
        chart.curves.push_back(hangUps);
    }
    if (!abandon || (staffing && q.asa)) {
        chart.curves.push_back(speed);
    }
    if (staffing && q.serviceLevel) {
        chart.targets.push_back({*q.serviceLevel, Curve::Kind::ServiceLevel, false});
    }
    if (staffing && abandon && q.maxAbandon) {
        chart.targets.push_back({*q.maxAbandon, Curve::Kind::Abandon, false});
    }
    if (staffing && q.asa) {
        chart.targets.push_back({*q.asa, Curve::Kind::Asa, true});
    }
    chart.marker = {a.at.count, static_cast<double>(a.at.serviceLevel)};
    return chart;
}

} // namespace

Chart ChartOf(const Question& q, const Answer& a) {
    return IsQueue(q.model) ? QueueChart(q, a) : BlockingChart(q, a);
}

} // namespace tavik::planning
