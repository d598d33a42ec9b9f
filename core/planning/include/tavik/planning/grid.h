// The traffic table: for each whole channel count and each loss target, the
// largest traffic whose blocking does not exceed the target.
#pragma once

#include "tavik/planning/question.h"

#include <cstdint>
#include <vector>

namespace tavik::planning {

// A cell that failed for a reason other than the inputs' domain.
class CellError : public Error {
public:
    CellError(int64_t channels, std::size_t loss, const std::string& why)
        : Error(why), channels(channels), loss(loss) {}
    int64_t channels;
    std::size_t loss; // the index of the loss target
};

// The table's model and losses, checked once; its rows are then computed
// one at a time, by any number of threads at once, so that a table of any
// length is written as it is computed. The model is Erlang B, Extended B
// (q.retry) or Engset (q.sources).
class TrafficTable {
public:
    // Raises DomainError unless each loss lies in (0, 1) and the model's
    // retry or source count in its domain.
    TrafficTable(const Question& q, std::vector<double> losses);

    std::size_t columns() const { return losses_.size(); }
    // Count n's cells, one per loss, into cells[0..columns()): kNone where
    // no traffic meets the target (or Engset has as many channels as
    // sources or more). Raises DomainError for a count outside the domain,
    // CellError for a cell that fails otherwise.
    void Row(int64_t n, double* cells) const;
    // The cells of counts from..to, row-major, each as Row gives it; for
    // Erlang B each search starts from the counts before, several times
    // faster than a row at a time.
    void Rows(int64_t from, int64_t to, double* cells) const;
    // The count in from..to whose cells are the largest: the traffic grows
    // with the channels, up to Engset's last count below its sources.
    int64_t LargestRow(int64_t from, int64_t to) const;

private:
    double OneCell(int64_t n, std::size_t g) const;
    Question q_;
    std::vector<double> losses_;
};

// Row-major cells, one row per count from..to and one column per loss, as
// TrafficTable's rows. Rows are shared by two threads.
std::vector<double> TrafficGrid(const Question& q, int64_t from, int64_t to,
                                const std::vector<double>& losses);

} // namespace tavik::planning
