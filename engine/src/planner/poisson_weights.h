// The Poisson weights of uniformization, P(K = k) for K ~ Poisson(x), with
// x at most kMostStepRate so that e^-x stays a normal double; and their
// upper tails P(K > k), summed from the far end so that no digit cancels.
#pragma once

#include <cmath>
#include <vector>

namespace tavik::planner::detail {

struct PoissonWeights {
    std::vector<double> at;   // P(K = k), k = 0 .. K, the mass past K below 1e-18
    std::vector<double> tail; // P(K > k)
};

inline PoissonWeights PoissonOf(double x) {
    PoissonWeights w;
    double term = std::exp(-x);
    for (int k = 0;; ++k) {
        w.at.push_back(term);
        const double next = term * x / (k + 1);
        // Past the mode each term falls by at least x / (k + 1): the rest is
        // below next / (1 - x / (k + 1)).
        if (k + 1 > x + 1 && next * (k + 1) / (k + 1 - x) < 1e-18) {
            break;
        }
        term = next;
    }
    w.tail.assign(w.at.size(), 0.0);
    double rest = 0;
    for (std::size_t k = w.at.size(); k-- > 0;) {
        w.tail[k] = rest;
        rest += w.at[k];
    }
    return w;
}

} // namespace tavik::planner::detail
