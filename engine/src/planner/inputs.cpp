/*
 * Validates one planner input value by its kind: each Input case maps to the rule its values must
 * meet, mostly through detail's Require helpers, and a failure throws rather than returning, so
 * callers go on only with admitted values.
 */
#include "tavik/planner/inputs.h"

#include "domain.h"

namespace tavik::planner {

void CheckInput(Input input, double value) {
    switch (input) {
    case Input::Traffic:
    case Input::Agents:
    case Input::OfferedWithRetries:
    case Input::OverflowMean:
        detail::RequireSize(value, input, true);
        break;
    case Input::Channels:
    case Input::Carried:
    case Input::CarriedOn:
        detail::RequireSize(value, input, false);
        break;
    case Input::Sources:
        // Sources pass two checks in turn: a size first, then a whole number.
        detail::RequireSize(value, input, true);
        detail::RequireWhole(value, input);
        break;
    case Input::Loss:
    case Input::ServiceLevel:
    case Input::MaxAbandon:
    case Input::AbandonedShare:
        detail::RequireOpenUnit(value, input);
        break;
    case Input::Retry:
    case Input::Shrinkage:
        detail::RequireFraction(value, input);
        break;
    case Input::MaxOccupancy:
        detail::RequireFinite(value, input);
        // Unlike the open-unit inputs, occupancy admits exactly 1 (1 passes, 0 fails); the bound 1
        // travels in the DomainError.
        if (!(value > 0 && value <= 1)) {
            throw DomainError(input, Rule::UpToOne, 1, value);
        }
        break;
    case Input::HandlingTime:
    case Input::HoldingTime:
    case Input::Period:
    case Input::Asa:
    case Input::PerUser:
    case Input::Patience:
    case Input::MeanWait:
    case Input::OverflowVariance:
        detail::RequirePositive(value, input);
        break;
    case Input::AnswerTime:
    case Input::Calls:
    case Input::Ccs:
    case Input::Users:
        detail::RequireNonNegative(value, input);
        break;
    case Input::OverflowMethod:
        break; // a choice, not a number
    }
}

} // namespace tavik::planner
