#include "tavik/planning/grid.h"

#include "tavik/planner.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <system_error>
#include <thread>
#include <utility>

namespace tavik::planning {

namespace pl = tavik::planner;

namespace {

double Cell(const Question& q, double n, double loss) {
    try {
        switch (q.model) {
        case Model::Retry:
            return pl::ExtendedErlangBTraffic(n, loss, q.retry);
        case Model::Engset:
            return pl::EngsetTraffic(q.sources, n, loss);
        case Model::ErlangB:
        case Model::ErlangC:
        case Model::ErlangA:
            break;
        }
        return pl::ErlangBTraffic(n, loss);
    } catch (const pl::UnreachableTarget&) {
        return kNone; // no traffic in range meets it
    } catch (const pl::DomainError&) {
        if (q.model != Model::Engset || n <= q.sources) {
            throw;
        }
        return kNone; // more channels than sources block nothing
    }
}

} // namespace

TrafficTable::TrafficTable(const Question& q, std::vector<double> losses)
    : q_(q), losses_(std::move(losses)) {
    for (double loss : losses_) {
        pl::CheckInput(Input::Loss, loss);
    }
    if (q_.model == Model::Retry) {
        pl::CheckInput(Input::Retry, q_.retry);
    }
    if (q_.model == Model::Engset) {
        pl::CheckInput(Input::Sources, q_.sources);
    }
}

void TrafficTable::Row(int64_t n, double* cells) const {
    for (std::size_t g = 0; g < losses_.size(); ++g) {
        try {
            cells[g] = Cell(q_, static_cast<double>(n), losses_[g]);
        } catch (const pl::DomainError&) {
            throw;
        } catch (const Error& e) {
            throw CellError(n, g, e.what());
        }
    }
}

int64_t TrafficTable::LargestRow(int64_t from, int64_t to) const {
    if (q_.model != Model::Engset) {
        return to;
    }
    // The last count below the sources; at and above them no cell has one.
    const double below = std::ceil(q_.sources) - 1;
    return below < static_cast<double>(to)
               ? std::max(from, static_cast<int64_t>(std::max(below, 0.0)))
               : to;
}

std::vector<double> TrafficGrid(const Question& q, int64_t from, int64_t to,
                                const std::vector<double>& losses) {
    const TrafficTable table(q, losses);
    const auto rows = static_cast<std::size_t>(to - from + 1);
    std::vector<double> cells(rows * losses.size(), kNone);
    // Rows are independent: two threads share them, interleaved so that both
    // get big and small counts alike.
    auto work = [&](std::size_t first, std::size_t step, std::exception_ptr& failure) {
        try {
            for (std::size_t r = first; r < rows; r += step) {
                table.Row(from + static_cast<int64_t>(r), cells.data() + r * losses.size());
            }
        } catch (...) {
            failure = std::current_exception();
        }
    };
    std::exception_ptr failures[2];
    std::thread helper;
    try {
        helper = std::thread(work, 1, 2, std::ref(failures[1]));
    } catch (const std::system_error&) {
        // No thread to be had (memory or process limits): one does both halves.
    }
    work(0, 2, failures[0]);
    if (helper.joinable()) {
        helper.join();
    } else {
        work(1, 2, failures[1]);
    }
    for (const auto& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    return cells;
}

} // namespace tavik::planning
