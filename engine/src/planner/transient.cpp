#include "tavik/planner/transient.h"
#include "tavik/planner/bounds.h"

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
    // Erlang A's own bounds on the patience, which keep theta within the
    // rates the chain can follow.
    const double ratio = times.patience / times.handlingTime;
    if (!patient && !(ratio >= static_cast<double>(kMinPatienceRatio) &&
                      ratio <= static_cast<double>(kMaxPatienceRatio))) {
        throw DomainError(Input::Patience, Rule::PatienceRatio, NAN, times.patience);
    }
    return {interval.calls / interval.length, 1 / times.handlingTime,
            patient ? 0.0 : 1 / times.patience, interval.agents};
}

// How far n jumps of a Poisson(x) count reach, past all but 1e-20 of it.
double Reach(double x) {
    return std::ceil(x + 12 * std::sqrt(x) + 40);
}

// States below cut are dropped at both ends; the rest of the law is kept.
void Trim(QueueLaw& law, double cut) {
    std::vector<double>& p = law.p();
    while (p.size() > 1 && p.back() < cut) {
        p.pop_back();
    }
    std::size_t lead = 0;
    while (lead + 1 < p.size() && p[lead] < cut) {
        ++lead;
    }
    p.erase(p.begin(), p.begin() + static_cast<std::ptrdiff_t>(lead));
    law.first() += lead;
}

// One uniformization over the interval, on the states 0 .. top. The top
// reflects: no jump computes state top + 1, and the top keeps its births in
// its stay. Index i + 1 holds state i, with a zero at either end, so that
// the jump's loop has no branch and vectorises.
class Uniformized {
public:
    Uniformized(const Rates& r, std::size_t top, double most)
        : size_(top + 1), up_(r.lambda / most) {
        stay_.assign(size_ + 2, 0.0);
        down_.assign(size_ + 2, 0.0);
        for (std::size_t n = 0; n <= top; ++n) {
            down_[n + 1] = n > 0 ? r.Departures(n) / most : 0;
            stay_[n + 1] = 1 - (n < top ? up_ : 0) - down_[n + 1];
        }
    }

    // The law at the interval's end, and its time average; false where mass
    // reached the top, so that the truncation may have cut it short.
    bool Run(const detail::PoissonWeights& w, double cut, QueueLaw& law, QueueLaw& mean) const;

private:
    std::size_t size_;
    double up_;                       // births over Lambda
    std::vector<double> stay_, down_; // per state, over Lambda
};

// One jump: next = q P on [lo, hi], and end += at q, sum += tail q; before
// the first weight kept, at is 0 and tail 1, in a loop of its own. Built for
// AVX2 as well where the processor has it (no FMA: every rounding stays as
// written).
#if defined(__x86_64__)
#define TAVIK_JUMP_CLONES __attribute__((target_clones("avx2", "default")))
#else
#define TAVIK_JUMP_CLONES
#endif

TAVIK_JUMP_CLONES void JumpBefore(const double* __restrict q, double* __restrict next,
                                  double* __restrict sum, const double* __restrict stay, double up,
                                  const double* __restrict down, std::size_t lo, std::size_t hi) {
    for (std::size_t i = lo; i <= hi; ++i) {
        sum[i] += q[i];
        next[i] = q[i] * stay[i] + q[i - 1] * up + q[i + 1] * down[i + 1];
    }
}

TAVIK_JUMP_CLONES void JumpWeighted(const double* __restrict q, double* __restrict next,
                                    double* __restrict end, double* __restrict sum,
                                    const double* __restrict stay, double up,
                                    const double* __restrict down, std::size_t lo, std::size_t hi,
                                    double at, double tail) {
    for (std::size_t i = lo; i <= hi; ++i) {
        end[i] += at * q[i];
        sum[i] += tail * q[i];
        next[i] = q[i] * stay[i] + q[i - 1] * up + q[i + 1] * down[i + 1];
    }
}

bool Uniformized::Run(const detail::PoissonWeights& w, double cut, QueueLaw& law,
                      QueueLaw& mean) const {
    std::vector<double> q(size_ + 2, 0.0), next(size_ + 2, 0.0), end(size_ + 2, 0.0),
        sum(size_ + 2, 0.0);
    std::copy(law.p().begin(), law.p().end(),
              q.begin() + static_cast<std::ptrdiff_t>(law.first() + 1));
    // q's states with mass, a .. b: each jump may widen them by one either
    // way; what falls below cut is dropped.
    std::size_t a = law.first() + 1, b = a + law.p().size() - 1;
    const std::size_t jumps = w.left + w.at.size();
    bool reached = b == size_;
    for (std::size_t k = 0; k < jumps; ++k) {
        const std::size_t lo = std::max<std::size_t>(a, 2) - 1, hi = std::min(size_, b + 1);
        if (k < w.left) {
            JumpBefore(q.data(), next.data(), sum.data(), stay_.data(), up_, down_.data(), lo, hi);
        } else {
            JumpWeighted(q.data(), next.data(), end.data(), sum.data(), stay_.data(), up_,
                         down_.data(), lo, hi, w.at[k - w.left], w.tail[k - w.left]);
        }
        std::size_t na = lo, nb = hi;
        while (na < nb && next[na] < cut) {
            next[na++] = 0;
        }
        while (nb > na && next[nb] < cut) {
            next[nb--] = 0;
        }
        reached = reached || nb == size_;
        // q becomes the next buffer: nothing may stay outside na - 1 .. nb + 1.
        for (std::size_t i = a; i + 1 < na; ++i) {
            q[i] = 0;
        }
        for (std::size_t i = std::max(a, nb + 2); i <= b; ++i) {
            q[i] = 0;
        }
        a = na;
        b = nb;
        q.swap(next);
    }
    double weight = static_cast<double>(w.left);
    for (double t : w.tail) {
        weight += t;
    }
    for (double& x : sum) {
        x /= weight;
    }
    law = QueueLaw(0, std::vector<double>(end.begin() + 1, end.end() - 1));
    mean = QueueLaw(0, std::vector<double>(sum.begin() + 1, sum.end() - 1));
    return !reached;
}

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
    const std::size_t last = law.first() + law.p().size() - 1;
    if (static_cast<double>(last + 1) + Reach(births) > kMostStates) {
        throw DomainError(Input::Calls, Rule::AtMost, kMostStates, interval.calls);
    }
    const auto farthest = static_cast<std::size_t>(Reach(births));
    // With patience the top sets Lambda, so it starts as far as the law's
    // tail can drift (a redone interval costs less than a Lambda too large
    // for every one), and doubles while mass reaches it.
    auto margin = farthest;
    if (r.theta > 0) {
        const double drift = std::max(0.0, r.lambda - r.mu * static_cast<double>(r.s));
        margin = std::min(farthest, static_cast<std::size_t>(Reach(drift * interval.length)));
    }
    QueueLaw mean;
    for (;;) {
        const std::size_t top = last + margin;
        const double most = r.lambda + r.Departures(top);
        if (!(most > 0)) { // nothing moves: no calls and nobody in the system
            mean = law;
            break;
        }
        // The work is the jumps times the states: past kMostJumps a row would
        // take minutes, so it is refused with the longest interval that fits.
        if (most * interval.length > kMostJumps) {
            throw DomainError(Input::Period, Rule::AtMost, kMostJumps / most, interval.length);
        }
        const detail::PoissonWeights w = detail::PoissonOf(most * interval.length);
        // The states dropped below cut are at most the law's width and two a
        // jump, and as many again from the end law: 1e-15 an interval in all.
        const double cut =
            1e-15 / static_cast<double>(4 * (w.left + w.at.size() + law.p().size() + 1));
        QueueLaw end = law;
        if (Uniformized(r, top, most).Run(w, cut, end, mean) || margin >= farthest) {
            law = std::move(end);
            Trim(law, cut);
            Trim(mean, cut);
            break;
        }
        margin = std::min(farthest, 2 * margin);
    }
    return FiguresOf(r, times.answerTime, mean, law);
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
    Trim(law, 1e-30);
    return law;
}

} // namespace tavik::planner
