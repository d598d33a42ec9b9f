#include "transient_wait.h"

#include "poisson_weights.h"
#include "tavik/planner/transient.h"

#include <algorithm>
#include <cmath>

namespace tavik::planner::detail {

namespace {

// P(answered within tau) for every number of departures still due, from the
// backward equation of the pure-death passage: v(m) after tau is
// sum_k P(K = k) (P^k v)(m), K ~ Poisson(Lambda tau).
std::vector<double> WithinTau(const std::vector<double>& rate, double theta, double tau) {
    const std::size_t count = rate.size(); // rate[m - 1]: while m departures are due
    std::vector<double> v(count + 1, 0.0), next(count + 1), sum(count + 1, 0.0);
    v[0] = 1; // answered
    const double most = count ? rate.back() + theta : 0;
    if (!(most > 0) || !(tau > 0)) {
        return std::vector<double>(v.begin() + 1, v.end());
    }
    std::vector<double> toward(count + 1, 0.0), stay(count + 1, 1.0);
    for (std::size_t m = 1; m <= count; ++m) {
        toward[m] = rate[m - 1] / most;
        stay[m] = 1 - (rate[m - 1] + theta) / most;
    }
    const PoissonWeights w = PoissonOf(most * tau);
    // After k jumps v holds nothing past m = k: the loops stop there.
    for (std::size_t k = 0; k < w.left + w.at.size(); ++k) {
        if (k >= w.left) {
            const double at = w.at[k - w.left];
            for (std::size_t m = 0, held = std::min(count, k); m <= held; ++m) {
                sum[m] += at * v[m];
            }
        }
        next[0] = 1;
        for (std::size_t m = 1, reach = std::min(count, k + 1); m <= reach; ++m) {
            next[m] = toward[m] * v[m - 1] + stay[m] * v[m];
        }
        v.swap(next);
    }
    return std::vector<double>(sum.begin() + 1, sum.end());
}

} // namespace

CallerOutlook Outlook(int64_t agents, double mu, double theta, double tau, std::size_t count) {
    std::vector<double> rate(count);
    for (std::size_t m = 1; m <= count; ++m) {
        rate[m - 1] = static_cast<double>(agents) * mu + static_cast<double>(m - 1) * theta;
    }
    CallerOutlook o;
    o.withinTau = WithinTau(rate, theta, tau);
    o.answered.resize(count);
    o.waitIfAnswered.resize(count);
    // Each phase ends in a departure ahead with probability r / (r + theta),
    // after an exponential time of mean 1 / (r + theta) whichever way it ends.
    double answered = 1, meanWait = 0;
    for (std::size_t m = 0; m < count; ++m) {
        const double out = rate[m] + theta;
        answered = out > 0 ? answered * rate[m] / out : 0;
        meanWait = out > 0 ? meanWait + 1 / out : INFINITY;
        o.answered[m] = answered;
        o.waitIfAnswered[m] = answered > 0 ? answered * meanWait : 0;
    }
    return o;
}

} // namespace tavik::planner::detail
