// The exact loss of an overflow group fed by up to three primary groups.
//
// Parcel i offers Poisson traffic A_i (erlangs, unit mean holding time) to
// its own group of N_i channels; a call that finds it full tries the shared
// overflow group of n channels and is lost if that is full too. The states
// of the chain are (busy channels in each primary group, busy channels in the
// overflow group), prod (N_i + 1) * (n + 1) of them, and its stationary
// distribution is solved without approximation. The overflow traffic is
// M = sum A_i B(N_i, A_i), and the loss is the traffic lost over M.
//
// How it is solved: the primary groups do not depend on the overflow group,
// so their joint distribution is the product p(x) of truncated Poisson laws.
// The unknowns are the conditional laws q(x, y) = pi(x, y) / p(x) of the
// overflow group, each summing to 1 over y, which keeps even the far tails
// well scaled. The generator is a (k + 1)-dimensional lattice with nearest-
// neighbour rates: along any axis, with the others fixed, its equations are
// a birth-death tridiagonal, solved exactly and without a subtraction. A
// symmetric sweep of these line solves (block Gauss-Seidel, forward then
// backward, the lines along the busiest axis) is positive, but alone it
// converges at the pace the groups relax: 500 sweeps on the 2000 states of
// the two-parcel example. BiCGSTAB on the swept system (each product one
// symmetric sweep, the operator never stored) needs 18 iterations there, a
// few milliseconds, and about 70 on two million states; memory is a dozen
// vectors of the state count. Where a second axis is as slow (a primary
// group always full beside a large one), BiCGSTAB stalls and the lines of
// two axes, then of all, take turns. A direct sparse LU is no faster on
// small chains and its fill grows as S^(4/3) and worse; Eigen's incomplete
// LU took longer to build than this whole solve. Positive sweeps then
// settle the far tail, which BiCGSTAB's residual does not see.
//
// Accuracy: within 2e-12 relative of the 60-digit references, and within
// 4e-11 of B(N + n, A) / B(N, A) for one parcel down to losses of 1e-163;
// 1e-9 relative is promised. Every solve checks that the line sums, which
// the equations force to one value, agree.
#pragma once

#include "tavik/planner/overflow.h"

#include <cstdint>
#include <span>
#include <vector>

namespace tavik::planner {

// OverflowParcel (tavik/planner/overflow.h): here its channels are whole.

// The most parcels, and the most states of the chain, that are solved.
inline constexpr int kMaxOverflowParcels = 3;
inline constexpr double kMaxOverflowStates = 2e6;

// The bounds of the iterative solve; the defaults meet the accuracy above.
struct OverflowSolveLimits {
    int maxIterations = 2000; // BiCGSTAB iterations of a try, each two symmetric sweeps
    // The largest chain solved, at most kMaxOverflowStates: a window that
    // answers as the planner types keeps its chains smaller still.
    double maxStates = kMaxOverflowStates;
    double tolerance = 1e-12; // residual of the swept system, relative
    int maxSweeps = 1000;     // positive sweeps that settle the far tail after it
};

struct ParcelOverflowFigures {
    double overflowTraffic = 0; // A_i B(N_i, A_i), offered to the overflow group
    double lostTraffic = 0;     // of it, lost there
    double overflowLoss = 0;    // lostTraffic / overflowTraffic (0 when nothing overflows)
    double callLoss = 0;        // lostTraffic / A_i: the parcel's calls lost (0 at no traffic)
};

struct ExactOverflowFigures {
    double loss = 0;            // lostTraffic / overflowTraffic
    double lostTraffic = 0;     // erlangs
    double overflowTraffic = 0; // M, erlangs
    int64_t states = 0;         // of the chain solved (parcels without overflow left out)
    int iterations = 0;         // BiCGSTAB iterations of the try that converged
    std::vector<ParcelOverflowFigures> parcels; // in the order given
};

// The exact figures of n = overflowChannels channels behind the parcels.
//
// Domain: 1 to kMaxOverflowParcels parcels (ParcelCount otherwise); every
// channel count whole and 0 <= N <= kMaxSize, every traffic finite and
// 0 <= A <= kMaxSize (DomainError naming Input::Channels or Input::Traffic).
// TooManyStates when the chain exceeds limits.maxStates; IterationLimit if
// the solve does not converge within limits.
//
// A parcel with no traffic, or whose overflow is below the extended range,
// offers nothing to the overflow group and is left out of the chain. When no
// parcel overflows (M = 0) nothing can be lost: the loss is 0. With n = 0
// every overflowing call is lost: the loss is 1.
ExactOverflowFigures ExactOverflow(std::span<const OverflowParcel> parcels, double overflowChannels,
                                   const OverflowSolveLimits& limits = {});

struct ExactOverflowChannels {
    int64_t channels = 0;         // the smallest n whose exact loss is at most the target
    ExactOverflowFigures figures; // at that n
};

// The smallest overflow group whose exact loss meets target, 0 < target < 1
// (DomainError naming Input::Loss). It starts from Hayward's estimate and
// steps one channel at a time, each solve starting from the last; every step
// is checked by the exact loss itself. TooManyStates when the chain of the
// group that meets the target would exceed limits.maxStates. M = 0 needs
// no overflow channel: 0.
ExactOverflowChannels ExactOverflowChannelsFor(std::span<const OverflowParcel> parcels,
                                               double target,
                                               const OverflowSolveLimits& limits = {});

} // namespace tavik::planner
