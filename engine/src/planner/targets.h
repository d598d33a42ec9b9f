// A queue's targets checked once for every direction that takes them: each
// given target inside its domain, and at least one given.
#pragma once

#include "tavik/planner/erlang_a.h"
#include "tavik/planner/erlang_c.h"
#include "tavik/planner/inputs.h"

namespace tavik::planner::detail {

// Each given target is checked against its own domain through CheckInput, in the order service
// level, speed of answer, occupancy, so the first bad one is the one reported; an unset target is
// skipped, not defaulted.
inline void RequireTargets(const StaffingTargets& targets) {
    if (targets.serviceLevel) {
        CheckInput(Input::ServiceLevel, *targets.serviceLevel);
    }
    if (targets.averageSpeedOfAnswer) {
        CheckInput(Input::Asa, *targets.averageSpeedOfAnswer);
    }
    if (targets.maxOccupancy) {
        CheckInput(Input::MaxOccupancy, *targets.maxOccupancy);
    }
    // With none of the three given there is nothing to staff toward; the error is filed under
    // ServiceLevel although it concerns the whole set.
    if (!targets.serviceLevel && !targets.averageSpeedOfAnswer && !targets.maxOccupancy) {
        throw DomainError(Input::ServiceLevel, Rule::TargetRequired);
    }
}

// The abandon version keeps the same checks and adds maxAbandon, which counts as a target of its
// own, so a set holding only maxAbandon passes.
inline void RequireTargets(const AbandonTargets& targets) {
    if (targets.serviceLevel) {
        CheckInput(Input::ServiceLevel, *targets.serviceLevel);
    }
    if (targets.averageSpeedOfAnswer) {
        CheckInput(Input::Asa, *targets.averageSpeedOfAnswer);
    }
    if (targets.maxAbandon) {
        CheckInput(Input::MaxAbandon, *targets.maxAbandon);
    }
    if (targets.maxOccupancy) {
        CheckInput(Input::MaxOccupancy, *targets.maxOccupancy);
    }
    if (!targets.serviceLevel && !targets.averageSpeedOfAnswer && !targets.maxAbandon &&
        !targets.maxOccupancy) {
        throw DomainError(Input::ServiceLevel, Rule::TargetRequired);
    }
}

} // namespace tavik::planner::detail
