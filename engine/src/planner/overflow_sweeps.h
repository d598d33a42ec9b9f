// Gauss-Seidel sweeps of line solves over the exact overflow chain, in the
// conditional unknowns q(x, y) = pi(x, y) / p(x). The balance of a state is
//
//   (D + lambda [y < n] + y) q(x, y) = sum_i x_i q(x - e_i, y)
//       + A_i [x_i < N_i] q(x + e_i, y) + lambda q(x, y - 1) + (y + 1) q(x, y + 1)
//
// with D = sum (x_i + A_i [x_i < N_i]) the rate of leaving x and lambda =
// sum A_i [x_i = N_i] its overflow: the primaries enter through their own
// rates, as p(x) is reversible. A line is the states along one axis, the
// others fixed; its equations are tridiagonal and are solved exactly,
// without a subtraction. The lines run along the longest axis: a sweep
// leaves slow only the directions across its lines, and a long axis is slow
// (a primary group of 400 channels needs 23 iterations across its lines and
// 228 along the overflow group's).
//
// One cell, the most likely primary state with the overflow group near its
// mean, is held at a given value: it sets the scale and makes the equations
// nonsingular.
#pragma once

#include "overflow_chain.h"

#include <cstdint>
#include <vector>

namespace tavik::planner::detail {

class LineSweeps {
public:
    // fixed: the coordinates (x_1 .. x_k, y) of the cell held fixed.
    LineSweeps(const OverflowGroups& groups, const std::vector<int64_t>& fixed);

    // The cells, y fastest and then x_k: index = line(x) (n + 1) + y.
    int64_t Size() const { return size_; }
    int64_t Length() const { return groups_.overflow + 1; }
    int64_t FixedCell() const { return fixedCell_; }
    const PrimaryStates& States() const { return states_; }
    bool Overflows(int64_t line) const;

    // One forward and one backward sweep, the fixed cell at fixed.
    void Sweep(double* u, double fixed) const;

private:
    // What a line's equations need of the coordinates off its axis: along y,
    // leave = D and overflow = lambda; along x_i, leave and overflow are D
    // and lambda without parcel i.
    struct Line {
        int64_t start = 0; // the cell at position 0
        double leave = 0, overflow = 0;
        int64_t level = 0; // y, for lines along an x axis
    };
    struct Row {
        double e, f, h, sub, super;
    };

    Line LineAt(const std::vector<int64_t>& coordinates) const;
    Row RowAt(const Line& line, int64_t j) const;
    void Pivots(const Line& line, int64_t from);
    void SolveLine(const Line& line, const std::vector<int64_t>& coordinates, double* u,
                   double fixed, double* r) const;
    void Gather(const Line& line, const std::vector<int64_t>& coordinates, const double* u,
                double* r) const;
    void SolveRun(const Line& line, int64_t a, int64_t b, double* r, double* q) const;
    bool Step(std::vector<int64_t>& coordinates, bool forward) const;

    const OverflowGroups& groups_;
    PrimaryStates states_;
    size_t k_;
    std::vector<int64_t> dims_, strides_; // of the axes x_1 .. x_k, y
    size_t axis_ = 0;                     // of the lines
    int64_t size_ = 0, fixedCell_ = 0, fixedStart_ = 0, fixedAt_ = 0;
    std::vector<double> inversePivot_;
};

} // namespace tavik::planner::detail
