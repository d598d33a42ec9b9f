#include "overflow_sweeps.h"

#include "blocking.h"

#include <algorithm>
#include <numeric>

namespace tavik::planner::detail {

LineSweeps::LineSweeps(const OverflowGroups& groups, const std::vector<int64_t>& fixed, size_t axes)
    : groups_(groups), states_(groups.channels), k_(groups.channels.size()) {
    for (size_t l = 0; l < k_; ++l) {
        dims_.push_back(groups.channels[l] + 1);
        strides_.push_back(states_.Stride(l) * Length());
    }
    dims_.push_back(Length());
    strides_.push_back(1);
    size_ = states_.Count() * Length();
    for (size_t l = 0; l <= k_; ++l) {
        fixedCell_ += fixed[l] * strides_[l];
    }
    const std::vector<size_t> order = AxesByStiffness();
    for (size_t a = 0; a < std::min(axes, order.size()); ++a) {
        Direction d;
        d.axis = order[a];
        d.fixedAt = fixed[d.axis];
        d.fixedStart = fixedCell_ - d.fixedAt * strides_[d.axis];
        d.inversePivot.resize(static_cast<size_t>(size_));
        std::vector<int64_t> c(k_ + 1, 0);
        do {
            const Line line = LineAt(d, c);
            Pivots(d, line, 0);
            if (line.start == d.fixedStart) {
                Pivots(d, line, d.fixedAt + 1);
            }
        } while (Step(d, c, true));
        directions_.push_back(std::move(d));
    }
}

// The axes by the rate of their moves in a typical state: 2 A_i (1 - B_i),
// arrivals to and departures from a primary group that is not full, and M
// plus as much again at most for the overflow group. The lines take the
// busiest axis out of the sweeps' slow part.
std::vector<size_t> LineSweeps::AxesByStiffness() const {
    std::vector<double> score;
    double overflow = 0;
    for (size_t l = 0; l < k_; ++l) {
        const double a = groups_.traffic[l];
        const Real blocking = Blocking(groups_.channels[l], a);
        score.push_back(
            l + 1 < dims_.size() && dims_[l] > 1 ? static_cast<double>(2 * a * (1 - blocking)) : 0);
        overflow += static_cast<double>(a * blocking);
    }
    const double n = static_cast<double>(groups_.overflow);
    score.push_back(overflow + std::min(overflow, n));
    std::vector<size_t> order(k_ + 1);
    std::iota(order.begin(), order.end(), size_t{0});
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return score[a] > score[b]; });
    return order;
}

bool LineSweeps::Overflows(int64_t line) const {
    int64_t rest = line;
    for (size_t l = 0; l < k_; ++l) {
        if (rest / states_.Stride(l) == groups_.channels[l]) {
            return true;
        }
        rest %= states_.Stride(l);
    }
    return false;
}

void LineSweeps::Sweep(double* u, double fixed) const {
    for (const Direction& d : directions_) {
        SweepAlong(d, u, fixed, true);
    }
    for (size_t i = directions_.size(); i-- > 0;) {
        SweepAlong(directions_[i], u, fixed, false);
    }
}

void LineSweeps::SweepAlong(const Direction& d, double* u, double fixed, bool forward) const {
    std::vector<double> r(static_cast<size_t>(dims_[d.axis]));
    std::vector<int64_t> c(k_ + 1, 0);
    for (size_t l = 0; l <= k_ && !forward; ++l) {
        c[l] = l == d.axis ? 0 : dims_[l] - 1;
    }
    do {
        SolveLine(d, LineAt(d, c), c, u, fixed, r.data());
    } while (Step(d, c, forward));
}

// The next line start in index order (y fastest), or the previous one.
bool LineSweeps::Step(const Direction& d, std::vector<int64_t>& c, bool forward) const {
    for (size_t l = k_ + 1; l-- > 0;) {
        if (l == d.axis) {
            continue;
        }
        if (forward ? c[l] < dims_[l] - 1 : c[l] > 0) {
            c[l] += forward ? 1 : -1;
            return true;
        }
        c[l] = forward ? 0 : dims_[l] - 1;
    }
    return false;
}

LineSweeps::Line LineSweeps::LineAt(const Direction& d, const std::vector<int64_t>& c) const {
    Line line;
    for (size_t l = 0; l <= k_; ++l) {
        line.start += l == d.axis ? 0 : c[l] * strides_[l];
    }
    for (size_t l = 0; l < k_; ++l) {
        if (l != d.axis) {
            const bool full = c[l] == groups_.channels[l];
            line.leave += static_cast<double>(c[l]) + (full ? 0 : groups_.traffic[l]);
            line.overflow += full ? groups_.traffic[l] : 0;
        }
    }
    line.level = c[k_];
    return line;
}

// Row j of a line: its diagonal is e + f + h, f pairing with the next row
// and h with the previous one (sub_j super_{j-1} = h_j f_{j-1}), e what
// leaves the line.
LineSweeps::Row LineSweeps::RowAt(const Direction& d, const Line& line, int64_t j) const {
    const int64_t n = groups_.overflow;
    if (d.axis == k_) {
        const double lambda = line.overflow;
        return {line.leave, j < n ? lambda : 0, static_cast<double>(j), j > 0 ? lambda : 0,
                j < n ? static_cast<double>(j + 1) : 0};
    }
    const double a = groups_.traffic[d.axis];
    const bool full = j == groups_.channels[d.axis];
    const double lambda = line.overflow + (full ? a : 0);
    const int64_t y = line.level;
    const double e = line.leave + (y < n ? lambda : 0) + static_cast<double>(y);
    return {e, full ? 0 : a, static_cast<double>(j), static_cast<double>(j), full ? 0 : a};
}

// Elimination from position `from` on: the pivot is f + g, where g = e +
// h g' / p' carries the previous pivot p' and its g' without a subtraction.
void LineSweeps::Pivots(Direction& d, const Line& line, int64_t from) const {
    const int64_t stride = strides_[d.axis];
    double* inverse = &d.inversePivot[static_cast<size_t>(line.start)];
    double g = 0;
    for (int64_t j = from; j < dims_[d.axis]; ++j) {
        const Row row = RowAt(d, line, j);
        g = row.e + (j == from ? row.h : row.h * g * inverse[(j - 1) * stride]);
        inverse[j * stride] = 1 / (row.f + g);
    }
}

void LineSweeps::Gather(const Direction& d, const Line& line, const std::vector<int64_t>& c,
                        const double* u, double* r) const {
    const int64_t m = dims_[d.axis], stride = strides_[d.axis];
    std::fill(r, r + m, 0.0);
    const double* here = u + line.start;
    for (size_t l = 0; l < k_; ++l) {
        if (l == d.axis) {
            continue;
        }
        if (c[l] > 0) {
            const double w = static_cast<double>(c[l]);
            for (int64_t j = 0; j < m; ++j) {
                r[j] += w * here[j * stride - strides_[l]];
            }
        }
        if (c[l] < groups_.channels[l]) {
            const double w = groups_.traffic[l];
            for (int64_t j = 0; j < m; ++j) {
                r[j] += w * here[j * stride + strides_[l]];
            }
        }
    }
    if (d.axis == k_) {
        return;
    }
    const int64_t y = line.level, full = groups_.channels[d.axis];
    if (y > 0) {
        for (int64_t j = 0; j < m; ++j) {
            const double lambda = line.overflow + (j == full ? groups_.traffic[d.axis] : 0);
            r[j] += lambda * here[j * stride - 1];
        }
    }
    if (y < groups_.overflow) {
        const double w = static_cast<double>(y + 1);
        for (int64_t j = 0; j < m; ++j) {
            r[j] += w * here[j * stride + 1];
        }
    }
}

void LineSweeps::SolveLine(const Direction& d, const Line& line, const std::vector<int64_t>& c,
                           double* u, double fixed, double* r) const {
    Gather(d, line, c, u, r);
    const int64_t last = dims_[d.axis] - 1;
    if (line.start != d.fixedStart) {
        SolveRun(d, line, 0, last, r, u);
        return;
    }
    u[fixedCell_] = fixed;
    if (d.fixedAt > 0) {
        r[d.fixedAt - 1] += RowAt(d, line, d.fixedAt - 1).super * fixed;
    }
    if (d.fixedAt < last) {
        r[d.fixedAt + 1] += RowAt(d, line, d.fixedAt + 1).sub * fixed;
    }
    SolveRun(d, line, 0, d.fixedAt - 1, r, u);
    SolveRun(d, line, d.fixedAt + 1, last, r, u);
}

// Positions a..b of the line, the rest of it known and moved into r. Both
// recurrences are chains of dependent operations whose latency is the cost
// of the whole solve: the products off the chain are taken out of it.
void LineSweeps::SolveRun(const Direction& d, const Line& line, int64_t a, int64_t b, double* r,
                          double* u) const {
    const int64_t stride = strides_[d.axis];
    const double* inverse = &d.inversePivot[static_cast<size_t>(line.start)];
    double* q = u + line.start;
    for (int64_t j = a + 1; j <= b; ++j) {
        r[j] += (RowAt(d, line, j).sub * inverse[(j - 1) * stride]) * r[j - 1];
    }
    double next = 0;
    for (int64_t j = b; j >= a; --j) {
        const double inv = inverse[j * stride];
        next = r[j] * inv + (RowAt(d, line, j).super * inv) * next;
        q[j * stride] = next;
    }
}

} // namespace tavik::planner::detail
