#include "overflow_sweeps.h"

#include <algorithm>

namespace tavik::planner::detail {

LineSweeps::LineSweeps(const OverflowGroups& groups, const std::vector<int64_t>& fixed)
    : groups_(groups), states_(groups.channels), k_(groups.channels.size()) {
    for (size_t l = 0; l < k_; ++l) {
        dims_.push_back(groups.channels[l] + 1);
        strides_.push_back(states_.Stride(l) * Length());
    }
    dims_.push_back(Length());
    strides_.push_back(1);
    axis_ = static_cast<size_t>(std::max_element(dims_.begin(), dims_.end()) - dims_.begin());
    size_ = states_.Count() * Length();
    for (size_t l = 0; l <= k_; ++l) {
        fixedCell_ += fixed[l] * strides_[l];
    }
    fixedAt_ = fixed[axis_];
    fixedStart_ = fixedCell_ - fixedAt_ * strides_[axis_];
    inversePivot_.resize(static_cast<size_t>(size_));
    std::vector<int64_t> c(k_ + 1, 0);
    do {
        const Line line = LineAt(c);
        Pivots(line, 0);
        if (line.start == fixedStart_) {
            Pivots(line, fixedAt_ + 1);
        }
    } while (Step(c, true));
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
    std::vector<double> r(static_cast<size_t>(dims_[axis_]));
    std::vector<int64_t> c(k_ + 1, 0);
    do {
        SolveLine(LineAt(c), c, u, fixed, r.data());
    } while (Step(c, true));
    for (size_t l = 0; l <= k_; ++l) {
        c[l] = l == axis_ ? 0 : dims_[l] - 1;
    }
    do {
        SolveLine(LineAt(c), c, u, fixed, r.data());
    } while (Step(c, false));
}

// The next line start in index order (y fastest), or the previous one.
bool LineSweeps::Step(std::vector<int64_t>& c, bool forward) const {
    for (size_t l = k_ + 1; l-- > 0;) {
        if (l == axis_) {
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

LineSweeps::Line LineSweeps::LineAt(const std::vector<int64_t>& c) const {
    Line line;
    for (size_t l = 0; l <= k_; ++l) {
        line.start += l == axis_ ? 0 : c[l] * strides_[l];
    }
    for (size_t l = 0; l < k_; ++l) {
        if (l != axis_) {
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
LineSweeps::Row LineSweeps::RowAt(const Line& line, int64_t j) const {
    const int64_t n = groups_.overflow;
    if (axis_ == k_) {
        const double lambda = line.overflow;
        return {line.leave, j < n ? lambda : 0, static_cast<double>(j), j > 0 ? lambda : 0,
                j < n ? static_cast<double>(j + 1) : 0};
    }
    const double a = groups_.traffic[axis_];
    const bool full = j == groups_.channels[axis_];
    const double lambda = line.overflow + (full ? a : 0);
    const int64_t y = line.level;
    const double e = line.leave + (y < n ? lambda : 0) + static_cast<double>(y);
    return {e, full ? 0 : a, static_cast<double>(j), static_cast<double>(j), full ? 0 : a};
}

// Elimination from position `from` on: the pivot is f + g, where g = e +
// h g' / p' carries the previous pivot p' and its g' without a subtraction.
void LineSweeps::Pivots(const Line& line, int64_t from) {
    const int64_t stride = strides_[axis_];
    double* inverse = &inversePivot_[static_cast<size_t>(line.start)];
    double g = 0;
    for (int64_t j = from; j < dims_[axis_]; ++j) {
        const Row row = RowAt(line, j);
        g = row.e + (j == from ? row.h : row.h * g * inverse[(j - 1) * stride]);
        inverse[j * stride] = 1 / (row.f + g);
    }
}

void LineSweeps::Gather(const Line& line, const std::vector<int64_t>& c, const double* u,
                        double* r) const {
    const int64_t m = dims_[axis_], stride = strides_[axis_];
    std::fill(r, r + m, 0.0);
    const double* here = u + line.start;
    for (size_t l = 0; l < k_; ++l) {
        if (l == axis_) {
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
    if (axis_ == k_) {
        return;
    }
    const int64_t y = line.level, full = groups_.channels[axis_];
    if (y > 0) {
        for (int64_t j = 0; j < m; ++j) {
            const double lambda = line.overflow + (j == full ? groups_.traffic[axis_] : 0);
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

void LineSweeps::SolveLine(const Line& line, const std::vector<int64_t>& c, double* u, double fixed,
                           double* r) const {
    Gather(line, c, u, r);
    const int64_t last = dims_[axis_] - 1;
    if (line.start != fixedStart_) {
        SolveRun(line, 0, last, r, u);
        return;
    }
    u[fixedCell_] = fixed;
    if (fixedAt_ > 0) {
        r[fixedAt_ - 1] += RowAt(line, fixedAt_ - 1).super * fixed;
    }
    if (fixedAt_ < last) {
        r[fixedAt_ + 1] += RowAt(line, fixedAt_ + 1).sub * fixed;
    }
    SolveRun(line, 0, fixedAt_ - 1, r, u);
    SolveRun(line, fixedAt_ + 1, last, r, u);
}

// Positions a..b of the line, the rest of it known and moved into r. Both
// recurrences are chains of dependent operations whose latency is the cost
// of the whole solve: the products off the chain are taken out of it.
void LineSweeps::SolveRun(const Line& line, int64_t a, int64_t b, double* r, double* u) const {
    const int64_t stride = strides_[axis_];
    const double* inverse = &inversePivot_[static_cast<size_t>(line.start)];
    double* q = u + line.start;
    for (int64_t j = a + 1; j <= b; ++j) {
        r[j] += (RowAt(line, j).sub * inverse[(j - 1) * stride]) * r[j - 1];
    }
    double next = 0;
    for (int64_t j = b; j >= a; --j) {
        const double inv = inverse[j * stride];
        next = r[j] * inv + (RowAt(line, j).super * inv) * next;
        q[j * stride] = next;
    }
}

} // namespace tavik::planner::detail
