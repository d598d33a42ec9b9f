#include "chart.h"

#include <algorithm>

namespace tavik::planning {

namespace {

constexpr int kSteps = 60; // points per curve

// The blocking against the offered traffic, for the answer's count and its
// neighbours, over a span around the answer's traffic.
Chart BlockingChart(const Question& q, const Answer& a) {
    Chart chart;
    const double count = a.at.count, traffic = a.traffic;
    const double from = std::max(traffic * 0.5, 1e-3), to = traffic * 1.5 + 0.5;
    double smallest = 1, largest = 0;
    for (double n : {count - 1, count, count + 1}) {
        if (n < 0 || (q.model == Model::Engset && n > q.sources)) {
            continue;
        }
        Curve c;
        c.count = n;
        for (int i = 0; i <= kSteps; ++i) {
            const double t = from + (to - from) * i / kSteps;
            if (q.model == Model::Engset && !(t < q.sources)) {
                break;
            }
            const auto b = static_cast<double>(FiguresAt(q, n, t).blocking);
            if (b > 0) {
                c.points.emplace_back(t, b);
                smallest = std::min(smallest, b);
                largest = std::max(largest, b);
            }
        }
        chart.curves.push_back(std::move(c));
    }
    const double target = q.goal == Goal::Figures ? static_cast<double>(a.at.blocking) : q.loss;
    chart.targets.push_back({target, 0});
    chart.marker = {traffic, static_cast<double>(a.at.blocking)};
    chart.logBlocking = largest > 0 && smallest < largest / 100;
    return chart;
}

Chart QueueChart(const Question& q, const Answer& a) {
    Chart chart;
    Curve level{Curve::Kind::ServiceLevel, kNone, {}, false};
    Curve speed{Curve::Kind::Asa, kNone, {}, true};
    for (const Figures& f : a.rows) {
        level.points.emplace_back(f.count, static_cast<double>(f.serviceLevel));
        speed.points.emplace_back(f.count, static_cast<double>(f.asa));
    }
    chart.curves = {level, speed};
    if (q.serviceLevel && q.goal == Goal::Count) {
        chart.targets.push_back({*q.serviceLevel, 0});
    }
    if (q.asa && q.goal == Goal::Count) {
        chart.targets.push_back({*q.asa, 1});
    }
    chart.marker = {a.at.count, static_cast<double>(a.at.serviceLevel)};
    return chart;
}

} // namespace

Chart ChartOf(const Question& q, const Answer& a) {
    return q.model == Model::ErlangC ? QueueChart(q, a) : BlockingChart(q, a);
}

} // namespace tavik::planning
