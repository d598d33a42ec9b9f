#include "overflow_chain.h"

#include "blocking.h"
#include "tavik/planner/errors.h"

#include <Eigen/Core>
#include <Eigen/IterativeLinearSolvers>
#include <Eigen/SparseCore>

#include <algorithm>
#include <cmath>
#include <sstream>
#include <utility>

namespace tavik::planner::detail {

PrimaryStates::PrimaryStates(const std::vector<int64_t>& channels)
    : channels_(channels), stride_(channels.size(), 1) {
    for (size_t i = channels.size(); i-- > 0;) {
        stride_[i] = count_;
        count_ *= channels[i] + 1;
    }
}

int64_t PrimaryStates::Line(const std::vector<int64_t>& x) const {
    int64_t line = 0;
    for (size_t i = 0; i < x.size(); ++i) {
        line += x[i] * stride_[i];
    }
    return line;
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

bool PrimaryStates::Previous(std::vector<int64_t>& x) const {
    for (size_t i = x.size(); i-- > 0;) {
        if (x[i] > 0) {
            --x[i];
            return true;
        }
        x[i] = channels_[i];
    }
    return false;
}

namespace {

// The balance equations of one line, for fixed x:
//   (D + lambda [y < n] + y) q(y) - lambda q(y - 1) - (y + 1) q(y + 1) = r(y)
// where D = sum (x_i + A_i [x_i < N_i]) is the rate of leaving x, lambda =
// sum A_i [x_i = N_i] the overflow from x, and r(y) = sum x_i q(x - e_i, y) +
// A_i q(x + e_i, y) the flow from the neighbouring lines. One cell, at a
// likely state, is held fixed: it sets the scale, which makes the system
// nonsingular.
class LineSweeps {
public:
    LineSweeps(const OverflowGroups& groups, int64_t fixedLine, int64_t fixedLevel)
        : groups_(groups), states_(groups.channels), n_(groups.overflow), length_(n_ + 1),
          fixedLine_(fixedLine), fixedLevel_(fixedLevel),
          inversePivot_(static_cast<size_t>(states_.Count() * length_)),
          overflow_(static_cast<size_t>(states_.Count())) {
        std::vector<int64_t> x(groups.channels.size(), 0);
        for (int64_t line = 0; line < states_.Count(); ++line, states_.Next(x)) {
            double leave = 0, overflow = 0;
            for (size_t i = 0; i < x.size(); ++i) {
                const bool full = x[i] == groups.channels[i];
                leave += static_cast<double>(x[i]) + (full ? 0 : groups.traffic[i]);
                overflow += full ? groups.traffic[i] : 0;
            }
            overflow_[line] = overflow;
            Pivots(line, leave, 0);
            if (line == fixedLine_) {
                Pivots(line, leave, fixedLevel_ + 1);
            }
        }
    }

    int64_t Size() const { return states_.Count() * length_; }
    int64_t Length() const { return length_; }
    int64_t FixedCell() const { return fixedLine_ * length_ + fixedLevel_; }
    const PrimaryStates& States() const { return states_; }
    bool Overflows(int64_t line) const { return overflow_[line] > 0; }

    // One forward and one backward Gauss-Seidel sweep of line solves, with
    // the fixed cell at fixed. Positive: nothing is ever subtracted.
    void Sweep(double* u, double fixed) const {
        std::vector<double> flow(static_cast<size_t>(length_));
        std::vector<int64_t> x(groups_.channels.size(), 0);
        for (int64_t line = 0; line < states_.Count(); ++line, states_.Next(x)) {
            SolveLine(line, x, u, fixed, flow.data());
        }
        x = groups_.channels;
        for (int64_t line = states_.Count(); line-- > 0; states_.Previous(x)) {
            SolveLine(line, x, u, fixed, flow.data());
        }
    }

private:
    // The elimination of a run of the line from level a on: the pivot of
    // level y is c + lambda [y < n], where c = D + y c' / p' carries the
    // previous pivot p' and its c' without a subtraction.
    void Pivots(int64_t line, double leave, int64_t a) {
        const double lambda = overflow_[line];
        double* inverse = &inversePivot_[static_cast<size_t>(line * length_)];
        double c = leave + static_cast<double>(a);
        for (int64_t y = a; y <= n_; ++y) {
            if (y > a) {
                c = leave + static_cast<double>(y) * c * inverse[y - 1];
            }
            inverse[y] = 1 / (c + (y < n_ ? lambda : 0));
        }
    }

    void SolveLine(int64_t line, const std::vector<int64_t>& x, double* u, double fixed,
                   double* r) const {
        std::fill(r, r + length_, 0.0);
        for (size_t i = 0; i < x.size(); ++i) {
            const int64_t stride = states_.Stride(i) * length_;
            const double* here = u + line * length_;
            if (x[i] > 0) {
                AddScaled(r, here - stride, static_cast<double>(x[i]));
            }
            if (x[i] < groups_.channels[i]) {
                AddScaled(r, here + stride, groups_.traffic[i]);
            }
        }
        double* q = u + line * length_;
        const double lambda = overflow_[line];
        if (line != fixedLine_) {
            SolveRun(line, 0, n_, r, q);
            return;
        }
        q[fixedLevel_] = fixed;
        if (fixedLevel_ > 0) {
            r[fixedLevel_ - 1] += static_cast<double>(fixedLevel_) * fixed;
        }
        if (fixedLevel_ < n_) {
            r[fixedLevel_ + 1] += lambda * fixed;
        }
        SolveRun(line, 0, fixedLevel_ - 1, r, q);
        SolveRun(line, fixedLevel_ + 1, n_, r, q);
    }

    void AddScaled(double* r, const double* from, double weight) const {
        for (int64_t y = 0; y < length_; ++y) {
            r[y] += weight * from[y];
        }
    }

    // Levels a..b of the line, the rest of it known and moved into r.
    void SolveRun(int64_t line, int64_t a, int64_t b, double* r, double* q) const {
        const double lambda = overflow_[line];
        const double* inverse = &inversePivot_[static_cast<size_t>(line * length_)];
        double carry = 0;
        for (int64_t y = a; y <= b; ++y) {
            r[y] += carry;
            carry = lambda * r[y] * inverse[y];
        }
        double next = 0;
        for (int64_t y = b; y >= a; --y) {
            next = (r[y] + static_cast<double>(y + 1) * next) * inverse[y];
            q[y] = next;
        }
    }

    const OverflowGroups& groups_;
    PrimaryStates states_;
    int64_t n_, length_, fixedLine_, fixedLevel_;
    std::vector<double> inversePivot_, overflow_;
};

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
std::pair<int64_t, int64_t> FixedCell(const OverflowGroups& groups, const PrimaryStates& states) {
    std::vector<int64_t> mode(groups.channels.size());
    Extended overflow = 0;
    for (size_t i = 0; i < mode.size(); ++i) {
        const double floorTraffic = std::floor(groups.traffic[i]);
        mode[i] = std::min(groups.channels[i], static_cast<int64_t>(floorTraffic));
        overflow += groups.traffic[i] * Blocking(groups.channels[i], groups.traffic[i]);
    }
    const auto level = std::min<Extended>(groups.overflow, std::floor(overflow));
    return {states.Line(mode), static_cast<int64_t>(level)};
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
    if (!(scale > 0 && std::isfinite(1 / scale))) {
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
                change = std::max(change, std::fabs(now - last[line]) / now);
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
        spread = std::max(spread, std::fabs(sum / reference - 1));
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
    const PrimaryStates states(groups.channels);
    const auto [fixedLine, fixedLevel] = FixedCell(groups, states);
    const LineSweeps sweeps(groups, fixedLine, fixedLevel);
    Eigen::VectorXd g = Eigen::VectorXd::Zero(sweeps.Size());
    sweeps.Sweep(g.data(), 1);
    Eigen::VectorXd start = guess ? Start(*guess, sweeps) : Eigen::VectorXd();
    if (start.size() == 0) {
        start = g;
    }
    const SweptSystem system(sweeps);
    Eigen::BiCGSTAB<SweptSystem, Eigen::IdentityPreconditioner> solver;
    solver.setMaxIterations(limits.maxIterations);
    solver.setTolerance(limits.tolerance);
    solver.compute(system);
    Eigen::VectorXd u = solver.solveWithGuess(g, start);
    if (solver.info() != Eigen::Success) {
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

} // namespace tavik::planner::detail
