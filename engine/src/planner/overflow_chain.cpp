#include "overflow_chain.h"

#include "overflow_sweeps.h"

#include "blocking.h"
#include "tavik/planner/errors.h"

#include <Eigen/Core>
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <sstream>

namespace tavik::planner::detail {

PrimaryStates::PrimaryStates(const std::vector<int64_t>& channels)
    : channels_(channels), stride_(channels.size(), 1) {
    for (size_t i = channels.size(); i-- > 0;) {
        stride_[i] = count_;
        count_ *= channels[i] + 1;
    }
}

bool PrimaryStates::Next(std::vector<int64_t>& x) const {
    for (size_t i = x.size(); i-- > 0;) {
        if (x[i] < channels_[i]) {
            ++x[i];
            return true;
        }
        x[i] = 0;
    }
    return false;
}

namespace {

class SweptSystem;

} // namespace
} // namespace tavik::planner::detail

template <>
struct Eigen::internal::traits<tavik::planner::detail::SweptSystem>
    : public Eigen::internal::traits<Eigen::SparseMatrix<double>> {};

namespace tavik::planner::detail {
namespace {

// The swept system (I - H) u = g for BiCGSTAB, H the sweep's linear part and
// g what it makes of the fixed cell: the fixed point of the sweeps is its
// solution. Each product is one symmetric sweep; nothing is stored.
class SweptSystem : public Eigen::EigenBase<SweptSystem> {
public:
    using Scalar = double;
    using RealScalar = double;
    using StorageIndex = int;
    enum {
        ColsAtCompileTime = Eigen::Dynamic,
        MaxColsAtCompileTime = Eigen::Dynamic,
        IsRowMajor = false
    };

    explicit SweptSystem(const LineSweeps& sweeps) : sweeps_(&sweeps) {}
    Eigen::Index rows() const { return sweeps_->Size(); }
    Eigen::Index cols() const { return sweeps_->Size(); }

    template <class Rhs>
    Eigen::Product<SweptSystem, Rhs, Eigen::AliasFreeProduct>
    operator*(const Eigen::MatrixBase<Rhs>& v) const {
        return Eigen::Product<SweptSystem, Rhs, Eigen::AliasFreeProduct>(*this, v.derived());
    }

    // dst += alpha (v - H v)
    template <class Dest, class Rhs> void AddProduct(Dest& dst, const Rhs& v, double alpha) const {
        scratch_ = v;
        sweeps_->Sweep(scratch_.data(), 0);
        dst.noalias() += alpha * (v - scratch_);
    }

private:
    const LineSweeps* sweeps_;
    mutable Eigen::VectorXd scratch_;
};

} // namespace
} // namespace tavik::planner::detail

namespace Eigen::internal {

template <class Rhs>
struct generic_product_impl<tavik::planner::detail::SweptSystem, Rhs, SparseShape, DenseShape,
                            GemvProduct>
    : generic_product_impl_base<tavik::planner::detail::SweptSystem, Rhs,
                                generic_product_impl<tavik::planner::detail::SweptSystem, Rhs>> {
    template <class Dest>
    static void scaleAndAddTo(Dest& dst, const tavik::planner::detail::SweptSystem& lhs,
                              const Rhs& rhs, const double& alpha) {
        lhs.AddProduct(dst, rhs, alpha);
    }
};

} // namespace Eigen::internal

namespace tavik::planner::detail {

namespace {

// A sweep that moves the loss cells by no more than this leaves them within
// about 1e-11 of the fixed point: the sweeps contract by 0.9 or better there.
constexpr double kSettled = 1e-12;

// The cell held fixed: the most likely primary state, and the overflow
// group near the mean overflow, where the conditional law is not small. A
// fixed cell of tiny probability leaves the system close to singular.
std::vector<int64_t> FixedCell(const OverflowGroups& groups) {
    std::vector<int64_t> cell;
    Real overflow = 0;
    for (size_t i = 0; i < groups.channels.size(); ++i) {
        const double floorTraffic = floor(groups.traffic[i]);
        cell.push_back(std::min(groups.channels[i], static_cast<int64_t>(floorTraffic)));
        overflow += groups.traffic[i] * Blocking(groups.channels[i], groups.traffic[i]);
    }
    cell.push_back(static_cast<int64_t>(std::min<Real>(groups.overflow, floor(overflow))));
    return cell;
}

// A start from an earlier solution of another overflow group: each line cut,
// or extended by the ratio of its last two values, then scaled to 1 at the
// fixed cell. Empty when it cannot be scaled.
Eigen::VectorXd Start(const OverflowSolution& guess, const LineSweeps& sweeps) {
    const int64_t lines = sweeps.States().Count(), length = sweeps.Length();
    const auto oldLength = static_cast<int64_t>(guess.q.size()) / lines;
    Eigen::VectorXd start(sweeps.Size());
    for (int64_t line = 0; line < lines; ++line) {
        const double* old = &guess.q[static_cast<size_t>(line * oldLength)];
        double* to = start.data() + line * length;
        for (int64_t y = 0; y < length; ++y) {
            if (y < oldLength) {
                to[y] = old[y];
            } else {
                const double ratio = y >= 2 && to[y - 2] > 0 ? to[y - 1] / to[y - 2] : 0;
                to[y] = to[y - 1] * std::min(ratio, 1.0);
            }
        }
    }
    const double scale = start[sweeps.FixedCell()];
    if (!(scale > 0 && isfinite(1 / scale))) {
        return {};
    }
    return start / scale;
}

// BiCGSTAB's error is small beside the bulk of each line, not beside its far
// tail, where the loss of a large overflow group lies. Positive sweeps carry
// the bulk's digits out into the tail: they go on until the cells the loss is
// made of, the full overflow group of each overflowing line, settle.
void Polish(Eigen::VectorXd& u, const LineSweeps& sweeps, int maxSweeps) {
    u = u.cwiseMax(0.0); // rounding's negative leftovers
    const int64_t length = sweeps.Length();
    std::vector<double> last;
    for (int64_t line = 0; line < sweeps.States().Count(); ++line) {
        last.push_back(u[line * length + length - 1]);
    }
    double change = 0;
    for (int sweep = 1; sweep <= maxSweeps; ++sweep) {
        sweeps.Sweep(u.data(), 1);
        change = 0;
        for (int64_t line = 0; line < sweeps.States().Count(); ++line) {
            const double now = u[line * length + length - 1];
            if (sweeps.Overflows(line) && now != last[line]) {
                change = std::max(change, fabs(now - last[line]) / now);
            }
            last[line] = now;
        }
        if (change <= kSettled) {
            return;
        }
    }
    std::ostringstream out;
    out << "SolveOverflowChain: the loss cells still moved by " << change << " relative after "
        << maxSweeps << " sweeps";
    throw IterationLimit(out.str());
}

// Checks that the line sums agree and scales each line to sum to 1.
void NormaliseLines(Eigen::VectorXd& u, const LineSweeps& sweeps) {
    const int64_t length = sweeps.Length();
    const double reference = u.segment(sweeps.FixedCell() / length * length, length).sum();
    double spread = 0;
    for (int64_t line = 0; line < sweeps.States().Count(); ++line) {
        auto run = u.segment(line * length, length);
        const double sum = run.sum();
        spread = std::max(spread, fabs(sum / reference - 1));
        run /= sum;
    }
    if (!(spread <= 1e-9)) {
        std::ostringstream out;
        out << "SolveOverflowChain: the line sums differ by " << spread
            << " relative after the solve";
        throw IterationLimit(out.str());
    }
}

} // namespace

OverflowSolution SolveOverflowChain(const OverflowGroups& groups, const OverflowSolution* guess,
                                    const OverflowSolveLimits& limits) {
    const std::vector<int64_t> fixed = FixedCell(groups);
    // Lines along the busiest axis; where that leaves another too slow, and
    // BiCGSTAB stalls, two axes in turn, then all, each at the cost of a
    // sweep. A stalled first try is given up after a quarter of the bound:
    // converging solves need at most about 150 iterations.
    const size_t all = groups.channels.size() + 1;
    for (size_t axes = 1;; axes = std::min(2 * axes, all)) {
        const int bound = axes == 1 ? std::max(1, limits.maxIterations / 4) : limits.maxIterations;
        const LineSweeps sweeps(groups, fixed, axes);
        Eigen::VectorXd g = Eigen::VectorXd::Zero(sweeps.Size());
        sweeps.Sweep(g.data(), 1);
        Eigen::VectorXd start = guess ? Start(*guess, sweeps) : Eigen::VectorXd();
        if (start.size() == 0) {
            start = g;
        }
        const SweptSystem system(sweeps);
        Eigen::BiCGSTAB<SweptSystem, Eigen::IdentityPreconditioner> solver;
        solver.setMaxIterations(bound);
        solver.setTolerance(limits.tolerance);
        solver.compute(system);
        Eigen::VectorXd u = solver.solveWithGuess(g, start);
        if (solver.info() != Eigen::Success) {
            if (axes < all) {
                continue;
            }
            std::ostringstream out;
            out << "SolveOverflowChain: BiCGSTAB left a relative residual of " << solver.error()
                << " after " << solver.iterations() << " iterations, above the tolerance "
                << limits.tolerance;
            throw IterationLimit(out.str());
        }
        Polish(u, sweeps, limits.maxSweeps);
        NormaliseLines(u, sweeps);
        OverflowSolution solution;
        solution.q.assign(u.data(), u.data() + u.size());
        solution.iterations = static_cast<int>(solver.iterations());
        return solution;
    }
}

} // namespace tavik::planner::detail
