#include "tavik/planner/transient.h"

#include "domain.h"
#include "poisson_weights.h"
#include "tavik/planner/errors.h"
#include "transient_wait.h"

#include <algorithm>
#include <cmath>

namespace tavik::planner {

namespace {

struct Rates {
    double lambda, mu, theta;
    int64_t s;
    double Departures(std::size_t n) const {
        const double x = static_cast<double>(n), agents = static_cast<double>(s);
        return mu * std::min(x, agents) + theta * std::max(0.0, x - agents);
    }
};

Rates RatesOf(const QueueTimes& times, const DayInterval& interval) {
    detail::RequireSize(times.handlingTime, Input::HandlingTime, true);
    detail::RequireFinite(interval.calls, Input::Calls);
    if (interval.calls < 0) {
        throw DomainError(Input::Calls, Rule::NotNegative, 0, interval.calls);
    }
    detail::RequireFinite(interval.length, Input::Period);
    if (!(interval.length > 0)) {
        throw DomainError(Input::Period, Rule::Positive, 0, interval.length);
    }
    detail::RequireSize(static_cast<double>(interval.agents), Input::Agents, false);
    if (std::isnan(times.patience) || times.patience < 0) {
        throw DomainError(Input::Patience, Rule::NotNegative, 0, times.patience);
    }
    detail::RequireFinite(times.answerTime, Input::AnswerTime);
    if (times.answerTime < 0) {
        throw DomainError(Input::AnswerTime, Rule::NotNegative, 0, times.answerTime);
    }
    const bool patient = times.patience == 0 || std::isinf(times.patience);
    return {interval.calls / interval.length, 1 / times.handlingTime,
            patient ? 0.0 : 1 / times.patience, interval.agents};
}

// How far n jumps of a Poisson(x) count reach, past all but 1e-20 of it.
double Reach(double x) {
    return std::ceil(x + 12 * std::sqrt(x) + 40);
}

// States without mass are dropped at both ends; the rest of the law is kept.
void Trim(QueueLaw& law) {
    std::vector<double>& p = law.p();
    while (p.size() > 1 && p.back() < 1e-30) {
        p.pop_back();
    }
    std::size_t lead = 0;
    while (lead + 1 < p.size() && p[lead] < 1e-30) {
        ++lead;
    }
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(lead));
    law.first() += lead;
}

// The law over states lo .. lo + size - 1, zeros where it held none.
std::vector<double> Spread(const QueueLaw& law, std::size_t lo, std::size_t size) {
    std::vector<double> q(size, 0.0);
    std::copy(law.p().begin(), law.p().end(),
              q.begin() + static_cast<std::ptrdiff_t>(law.first() - lo));
    return q;
}

// acc += v, v over the states from lo; acc grows to cover them.
void AddInto(QueueLaw& acc, std::size_t lo, const std::vector<double>& v) {
    const std::size_t first = std::min(acc.first(), lo);
    const std::size_t end = std::max(acc.first() + acc.p().size(), lo + v.size());
    if (first != acc.first() || end != acc.first() + acc.p().size()) {
        acc = QueueLaw(first, Spread(acc, first, end - first));
    }
    for (std::size_t i = 0; i < v.size(); ++i) {
        acc.p()[lo - first + i] += v[i];
    }
}

// One sub-step on the states lo .. top, which its jumps leave only past
// 1e-20: the law at its end, and its integral over the sub-step.
struct SubStep {
    std::size_t lo = 0;
    std::vector<double> stay, up, down; // per state, over Lambda

    void Build(const Rates& r, std::size_t low, std::size_t top, double most) {
        lo = low;
        const std::size_t size = top - lo + 1;
        stay.resize(size);
        up.resize(size);
        down.resize(size);
        for (std::size_t i = 0; i < size; ++i) {
            up[i] = i + 1 < size ? r.lambda / most : 0;
            down[i] = i > 0 ? r.Departures(lo + i) / most : 0;
            stay[i] = 1 - up[i] - down[i]; // both ends reflect what reaches them
        }
    }

    void Run(const detail::PoissonWeights& w, double most, QueueLaw& law,
             QueueLaw& integral) const {
        const std::size_t size = stay.size();
        std::vector<double> q = Spread(law, lo, size), next(size, 0.0), end(size, 0.0);
        std::vector<double> sum(size, 0.0);
        // q's states with mass: each jump may widen them by one either way;
        // what falls below 1e-35 is dropped, far below the mass kept.
        std::size_t a = law.first() - lo, b = a + law.p().size() - 1;
        for (std::size_t k = 0; k < w.at.size(); ++k) {
            const double at = w.at[k], tail = w.tail[k] / most;
            for (std::size_t i = a; i <= b; ++i) {
                end[i] += at * q[i];
                sum[i] += tail * q[i];
            }
            const std::size_t from = a > 0 ? a - 1 : 0, to = std::min(size - 1, b + 1);
            for (std::size_t i = from; i <= to; ++i) {
                double x = q[i] * stay[i];
                if (i > 0) {
                    x += q[i - 1] * up[i - 1];
                }
                if (i + 1 < size) {
                    x += q[i + 1] * down[i + 1];
                }
                next[i] = x;
            }
            // The buffer q becomes must hold nothing outside the next states.
            std::fill(q.begin() + static_cast<std::ptrdiff_t>(a),
                      q.begin() + static_cast<std::ptrdiff_t>(b) + 1, 0.0);
            a = from;
            b = to;
            while (a < b && next[a] < 1e-35) {
                next[a++] = 0;
            }
            while (b > a && next[b] < 1e-35) {
                next[b--] = 0;
            }
            q.swap(next);
        }
        law = QueueLaw(lo, std::move(end));
        AddInto(integral, lo, sum);
    }
};

DynamicFigures FiguresOf(const Rates& r, double tau, const QueueLaw& mean, const QueueLaw& end) {
    const auto s = static_cast<std::size_t>(r.s);
    const std::size_t last = mean.first() + mean.p().size();
    const detail::CallerOutlook o =
        detail::Outlook(r.s, r.mu, r.theta, tau, last > s ? last - s : 0);
    DynamicFigures f;
    double answered = 0, waited = 0, busy = 0, queue = 0;
    for (std::size_t n = mean.first(); n < last; ++n) {
        const double p = mean.at(n);
        if (n < s) {
            f.serviceLevel += p;
            answered += p;
            busy += static_cast<double>(n) * p;
            continue;
        }
        const std::size_t m = n - s;
        f.waitProbability += p;
        f.serviceLevel += p * o.withinTau[m];
        answered += p * o.answered[m];
        waited += p * o.waitIfAnswered[m];
        busy += static_cast<double>(s) * p;
        queue += static_cast<double>(m) * p;
    }
    f.asa = answered > 0 ? waited / answered : NAN;
    f.occupancy = s ? busy / static_cast<double>(s) : NAN;
    f.abandonProbability = r.lambda > 0 ? std::min(1.0, r.theta * queue / r.lambda) : 0;
    for (std::size_t n = std::max(s, end.first()); n < end.first() + end.p().size(); ++n) {
        f.queueAtEnd += static_cast<double>(n - s) * end.at(n);
    }
    return f;
}

} // namespace

DynamicFigures Advance(const QueueTimes& times, const DayInterval& interval, QueueLaw& law) {
    const Rates r = RatesOf(times, interval);
    // However the law spreads, the interval's arrivals bound how far it climbs.
    const double births = r.lambda * interval.length;
    if (static_cast<double>(law.first() + law.p().size()) + Reach(births) > kMostStates) {
        throw DomainError(Input::Calls, Rule::AtMost, kMostStates, interval.calls);
    }
    QueueLaw integral(law.first(), std::vector<double>(law.p().size(), 0.0));
    SubStep step;
    double remaining = interval.length;
    while (remaining > 0) {
        const std::size_t first = law.first(), last = first + law.p().size() - 1;
        // The rate that bounds every state's out to the top the sub-step's
        // births can reach; each narrows the other once.
        double most = r.lambda + r.Departures(last + 1);
        std::size_t top = last;
        for (int i = 0; i < 2; ++i) {
            const double u = std::min(remaining, kMostStepRate / std::max(most, 1e-300));
            top = last + static_cast<std::size_t>(Reach(r.lambda * u));
            most = r.lambda + r.Departures(top);
        }
        if (!(most > 0)) {
            break; // nothing moves: no calls and nobody in the system
        }
        const double u = std::min(remaining, kMostStepRate / most);
        const auto down = static_cast<std::size_t>(Reach(r.Departures(last) * u));
        step.Build(r, first > down ? first - down : 0, top, most);
        step.Run(detail::PoissonOf(most * u), most, law, integral);
        Trim(law);
        remaining -= u;
    }
    std::vector<double>& sum = integral.p();
    if (remaining > 0) { // nothing moved: the law stood still
        sum = Spread(law, law.first(), law.p().size());
        for (double& x : sum) {
            x *= interval.length;
        }
        integral.first() = law.first();
    }
    for (double& x : sum) {
        x /= interval.length;
    }
    Trim(integral);
    return FiguresOf(r, times.answerTime, integral, law);
}

QueueLaw SteadyLaw(const QueueTimes& times, const DayInterval& interval) {
    const Rates r = RatesOf(times, interval);
    // The traffic as given, not through the rates, whose rounding could make
    // a queue at exactly its agents look stable.
    const double traffic = interval.calls * times.handlingTime / interval.length;
    if (r.theta == 0 && !(traffic < static_cast<double>(r.s))) {
        throw DomainError(Input::Agents, Rule::AboveTraffic, traffic, static_cast<double>(r.s));
    }
    // pi_n = pi_(n-1) lambda / d_n, rescaled before it overflows; ends past
    // the mode where the terms fall below 1e-20 of the largest.
    std::vector<double> pi{1.0};
    double largest = 1;
    for (std::size_t n = 1; r.lambda > 0; ++n) {
        if (static_cast<double>(n) > kMostStates) {
            throw DomainError(Input::Calls, Rule::AtMost, kMostStates, interval.calls);
        }
        double next = pi.back() * r.lambda / r.Departures(n);
        if (next > 1e280) {
            for (double& x : pi) {
                x *= 1e-280;
            }
            largest *= 1e-280;
            next *= 1e-280;
        }
        pi.push_back(next);
        largest = std::max(largest, next);
        if (r.Departures(n) > r.lambda && next < 1e-20 * largest) {
            break;
        }
    }
    double total = 0;
    for (double x : pi) {
        total += x;
    }
    for (double& x : pi) {
        x /= total;
    }
    QueueLaw law(0, std::move(pi));
    Trim(law);
    return law;
}

} // namespace tavik::planner
