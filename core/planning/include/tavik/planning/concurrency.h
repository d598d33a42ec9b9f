// Agents who handle several contacts at once, as with chats: an agent in K
// chats at once gets through f(K) times the work of one chat at a time, so
// each contact takes the agent h / f(K) of the handling time h. The factors
// are a planning convention, not a law: chats slow each other down, so f(K)
// grows less than K. The usual ones are f = 1, 1.7, 2.5, 2.9 and 3.5 for
// K = 1 to 5; a planner who measured their own gives it instead.
#pragma once

#include "tavik/errors.h"

#include <optional>

namespace tavik::planning {

// The most contacts at once, and so the largest factor, taken.
inline constexpr double kMostConcurrency = 100;
// The usual factors have K up to this.
inline constexpr int kUsualConcurrency = 5;

enum class ConcurrencyRule {
    Whole,         // K must be a whole number from 1 to limit
    NoUsualFactor, // no usual factor for K above limit: a factor of one's own is needed
    FactorRange,   // the factor must be from 1 to limit (K, or the most contacts)
};

class ConcurrencyError : public Error {
public:
    ConcurrencyError(ConcurrencyRule rule, double value, double limit);
    ConcurrencyRule rule() const { return rule_; }
    double value() const { return value_; } // the K or the factor refused
    double limit() const { return limit_; }

private:
    ConcurrencyRule rule_;
    double value_, limit_;
};

// The contacts at once and one's own factor, either or both given.
struct Concurrency {
    std::optional<double> contacts;
    std::optional<double> factor;
};

// The usual factor of K contacts at once, 1 <= K <= kUsualConcurrency.
double UsualConcurrencyFactor(int contacts);

// The factor that divides the handling time: one's own where given (at most
// K), else the usual one of K, else 1. Raises ConcurrencyError.
double ConcurrencyFactor(const Concurrency& c);

} // namespace tavik::planning
