// Overflow routing as both front ends ask it: parcels of traffic on their
// primary groups (or the mean and variance of what they overflow), and an
// overflow group behind them, dimensioned or judged by every method at once
// so that a planner sees the approximations beside the exact answer.
#pragma once

#include "tavik/planner/offered.h"
#include "tavik/planner/overflow.h"
#include "tavik/planner/overflow_exact.h"
#include "tavik/planning/catalogue.h"
#include "tavik/planning/question.h"

#include <array>
#include <exception>
#include <optional>
#include <vector>

namespace tavik::planning {

using planner::OverflowMethod;
using planner::OverflowParcel;

inline constexpr std::array<OverflowMethod, 4> kOverflowMethods = {
    OverflowMethod::EquivalentRandom, OverflowMethod::Rapp, OverflowMethod::Hayward,
    OverflowMethod::Exact};

struct OverflowQuestion {
    std::vector<OverflowParcel> parcels;  // the primary groups and their traffic
    std::optional<double> mean, variance; // in place of parcels, the overflow's moments
    Goal goal = Goal::Figures;            // Figures: the loss of channels; Count: for loss
    double channels = 0;                  // the overflow group's, for Figures
    double loss = 0.01;                   // the target, for Count
    OverflowMethod method = OverflowMethod::EquivalentRandom; // the one answered in full
    int around = 0;       // overflow groups either side in the table; 0 for none
    bool compare = false; // every method answered, not only the chosen one
    bool chart = false;
    // The largest exact chain solved; past it the exact method's answer is
    // TooManyStates. 0 leaves the exact method out, answered apart.
    double exactStates = planner::kMaxOverflowStates;
};

// One method's answer (empty where it was not asked); error holds why it has none (the exact chain
// too large, smooth traffic for the equivalent random group, ...), rethrown by a front end to word
// it.
struct MethodAnswer {
    OverflowMethod method = OverflowMethod::EquivalentRandom;
    double channels = kNone;   // the overflow group: given, or found for the target
    double fractional = kNone; // for the target: the real group that meets it exactly
    double loss = kNone, lostTraffic = kNone;
    double equivalentTraffic = kNone, equivalentChannels = kNone; // A*, N*
    std::exception_ptr error;
};

// A row of the comparison: an overflow group's loss by every method.
struct OverflowRow {
    double channels = 0;
    std::array<double, 4> loss{kNone, kNone, kNone, kNone}; // in kOverflowMethods' order
};

struct OverflowAnswer {
    planner::OverflowMoments moments;
    std::array<MethodAnswer, 4> methods; // in kOverflowMethods' order
    std::vector<OverflowRow> rows;
    int answerRow = -1; // the row of the chosen method's group
    Chart chart;        // each method's loss against the channels, with the target

    const MethodAnswer& chosen(OverflowMethod m) const {
        return methods[static_cast<std::size_t>(m)];
    }
};

// The part of an overflow question an input belongs to: a parcel's channels
// and traffic are the engine's Channels and Traffic, as the overflow group's
// channels are.
using OverflowField = Field; // Parcel, Mean, Variance, OverflowChannels, Loss or Method

// An input of an overflow question outside its domain, with where it is.
class OverflowInputError : public planner::DomainError {
public:
    OverflowInputError(OverflowField field, int parcel, const planner::DomainError& e)
        : planner::DomainError(e), field_(field), parcel_(parcel) {}
    OverflowField field() const { return field_; }
    int parcel() const { return parcel_; } // the parcel's index, -1 for the others
private:
    OverflowField field_;
    int parcel_;
};

// Every bad input of the question, each once, parcels first.
std::vector<OverflowInputError> CheckOverflow(const OverflowQuestion& q);

// Raises the first of CheckOverflow's errors; every other failure of a
// method (the exact chain too large, smooth traffic for the equivalent
// random group) is kept in its answer.
OverflowAnswer SolveOverflow(const OverflowQuestion& q);

// The offered traffic behind carried traffic measured on channels, with
// retries.
planner::OfferedFigures OfferedBehind(double carried, double channels, double retry = 0);

} // namespace tavik::planning
