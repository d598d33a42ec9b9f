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
// without a subtraction. A sweep leaves slow only the directions across its
// lines, so they run along the axis whose moves are the busiest in a typical
// state (a primary group of 400 channels needs 23 iterations across its
// lines and 228 along the overflow group's; beside 2 channels offered 10^6 E
// the overflow group's lines need 30, a primary group's stall). The caller
// may ask for the lines of the next axes in turn too.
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
    // fixed: the coordinates (x_1 .. x_k, y) of the cell held fixed; the
    // lines run along the `axes` stiffest axes in turn.
    LineSweeps(const OverflowGroups& groups, const std::vector<int64_t>& fixed, size_t axes);

    // The cells, y fastest and then x_k: index = line(x) (n + 1) + y.
    int64_t Size() const { return size_; }
    int64_t Length() const { return groups_.overflow + 1; }
    int64_t FixedCell() const { return fixedCell_; }
    const PrimaryStates& States() const { return states_; }
    bool Overflows(int64_t line) const;

    // One forward sweep along each axis and one backward in reverse order,
    // the fixed cell at fixed.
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
    // The lines along one axis: where the fixed cell lies on them, and the
    // inverse pivots of their elimination, cell by cell.
    struct Direction {
        size_t axis = 0;
        int64_t fixedStart = 0, fixedAt = 0;
        std::vector<double> inversePivot;
    };

    std::vector<size_t> AxesByStiffness() const;
    Line LineAt(const Direction& d, const std::vector<int64_t>& coordinates) const;
    Row RowAt(const Direction& d, const Line& line, int64_t j) const;
    void Pivots(Direction& d, const Line& line, int64_t from) const;
    void SweepAlong(const Direction& d, double* u, double fixed, bool forward) const;
    void SolveLine(const Direction& d, const Line& line, const std::vector<int64_t>& coordinates,
                   double* u, double fixed, double* r) const;
    void Gather(const Direction& d, const Line& line, const std::vector<int64_t>& coordinates,
                const double* u, double* r) const;
    void SolveRun(const Direction& d, const Line& line, int64_t a, int64_t b, double* r,
                  double* q) const;
    bool Step(const Direction& d, std::vector<int64_t>& coordinates, bool forward) const;

    const OverflowGroups& groups_;
    PrimaryStates states_;
    size_t k_;
    std::vector<int64_t> dims_, strides_; // of the axes x_1 .. x_k, y
    int64_t size_ = 0, fixedCell_ = 0;
    std::vector<Direction> directions_;
};

} // namespace tavik::planner::detail
