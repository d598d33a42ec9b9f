/*
 * Turns a concurrency setting into one concurrency factor. The setting is the contacts at once, a
 * factor of one's own, or both. When the setting is out of range it raises ConcurrencyError,
 * carrying the broken rule, the value and its limit.
 */
#include "tavik/planning/concurrency.h"

#include "tavik/planning/text.h"

#include <cmath>
#include <string>

namespace tavik::planning {

namespace {

std::string Why(ConcurrencyRule rule, double value, double limit) {
    switch (rule) {
    case ConcurrencyRule::Whole:
        return "the contacts at once must be a whole number from 1 to " + ShortestText(limit);
    case ConcurrencyRule::NoUsualFactor:
        return "no usual factor for " + ShortestText(value) + " contacts at once (they go up to " +
               ShortestText(limit) + "): give a factor of one's own";
    case ConcurrencyRule::FactorRange:
        // FactorRange takes the message after the switch.
        break;
    }
    return "the concurrency factor must be from 1 to " + ShortestText(limit);
}

} // namespace

ConcurrencyError::ConcurrencyError(ConcurrencyRule rule, double value, double limit)
    : Error(Why(rule, value, limit)), rule_(rule), value_(value), limit_(limit) {}

double UsualConcurrencyFactor(int contacts) {
    static constexpr double kFactors[kUsualConcurrency] = {1, 1.7, 2.5, 2.9, 3.5};
    // Only 1 to kUsualConcurrency contacts have an entry, found at contacts - 1: 3 contacts give
    // 2.5.
    if (contacts < 1 || contacts > kUsualConcurrency) {
        throw ConcurrencyError(ConcurrencyRule::NoUsualFactor, contacts, kUsualConcurrency);
    }
    return kFactors[contacts - 1];
}

double ConcurrencyFactor(const Concurrency& c) {
    if (c.contacts) {
        const double k = *c.contacts;
        // The negated range test also rejects NaN, and 2.5 contacts fail as not whole.
        if (!(k >= 1 && k <= kMostConcurrency) || k != std::floor(k)) {
            throw ConcurrencyError(ConcurrencyRule::Whole, k, kMostConcurrency);
        }
    }
    if (c.factor) {
        // A given factor is bounded by the contacts when they are given: contacts 2 with factor
        // 2.5 raises FactorRange with limit 2.
        const double most = c.contacts.value_or(kMostConcurrency);
        if (!(*c.factor >= 1 && *c.factor <= most)) {
            throw ConcurrencyError(ConcurrencyRule::FactorRange, *c.factor, most);
        }
        return *c.factor;
    }
    // With neither given there is no concurrency, so the factor is 1.
    if (!c.contacts) {
        return 1;
    }
    if (*c.contacts > kUsualConcurrency) {
        throw ConcurrencyError(ConcurrencyRule::NoUsualFactor, *c.contacts, kUsualConcurrency);
    }
    return UsualConcurrencyFactor(static_cast<int>(*c.contacts));
}

} // namespace tavik::planning
