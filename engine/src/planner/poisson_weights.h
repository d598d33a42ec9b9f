// The Poisson weights of uniformization, P(K = k) for K ~ Poisson(x), over
// the k that hold all but kPoissonCut of the mass on either side. Built out
// from the mode relative to its term and normalised at the end (the way of
// Fox and Glynn), so no term underflows however large x is. The upper tails
// P(K > k) are summed from the far end so that no digit cancels.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

namespace tavik::planner::detail {

// Each side's mass left out: a law carried through a day of a hundred
// intervals moves by at most 4e-14 in all from these cuts.
inline constexpr double kPoissonCut = 1e-16;

struct PoissonWeights {
    std::size_t left = 0;     // the first k kept
    std::vector<double> at;   // P(K = left + j)
    std::vector<double> tail; // P(K > left + j); below left it is 1
};

inline PoissonWeights PoissonOf(double x) {
    const double mode = std::floor(x);
    // Terms relative to the mode's. Going down, each term falls by k / x
    // and less, so all below k - 1 is under w(k - 1) / (1 - (k - 1) / x);
    // going up, each falls by x / (k + 1) and less.
    std::vector<double> lower, upper{1.0};
    double total = 1;
    for (double k = mode, w = 1; k > 0; --k) {
        w *= k / x;
        if (w / (1 - (k - 1) / x) < kPoissonCut * total) {
            break;
        }
        lower.push_back(w);
        total += w;
    }
    for (double k = mode, w = 1;; ++k) {
        w *= x / (k + 1);
        if (k + 2 > x && w / (1 - x / (k + 2)) < kPoissonCut * total) {
            break;
        }
        upper.push_back(w);
        total += w;
    }
    PoissonWeights p;
    p.left = static_cast<std::size_t>(mode) - lower.size();
    p.at.assign(lower.rbegin(), lower.rend());
    p.at.insert(p.at.end(), upper.begin(), upper.end());
    for (double& w : p.at) {
        w /= total;
    }
    p.tail.assign(p.at.size(), 0.0);
    double rest = 0;
    for (std::size_t k = p.at.size(); k-- > 0;) {
        p.tail[k] = rest;
        rest += p.at[k];
    }
    return p;
}

} // namespace tavik::planner::detail
