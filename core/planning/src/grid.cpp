#include "tavik/planning/grid.h"

#include "tavik/planner.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>
#include <optional>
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

bool Meets(double n, double a, double loss) {
    return a <= pl::kMaxSize && pl::ErlangB(n, a) <= loss;
}

// Erlang B's cell at count n from a start within a hair of it, such as the
// counts below give: Newton steps on ln B in ln a, then the largest double
// that meets the loss, found among the few doubles next to it. That is the
// double ErlangBTraffic gives, as the blocking rises with the traffic; a
// start it cannot settle near enough gives nothing, and the full search
// answers instead.
std::optional<double> Following(double n, double loss, double start) {
    if (!(start > 1e-200 && start < pl::kMaxSize / 2)) {
        return std::nullopt;
    }
    const Real logLoss = pl::log(static_cast<Real>(loss));
    double t = start;
    Real b = pl::ErlangB(n, t);
    for (int step = 0; step < 4; ++step) {
        // d ln B / d ln a = n - a + a B, positive.
        const Real slope = n - t + t * b;
        if (!(b > 0 && slope > 0)) {
            return std::nullopt;
        }
        const auto next = static_cast<double>(
            pl::exp(pl::log(static_cast<Real>(t)) - (pl::log(b) - logLoss) / slope));
        if (next == t || !(next > 0 && next < pl::kMaxSize / 2)) {
            break;
        }
        t = next;
        b = pl::ErlangB(n, t);
    }
    bool meets = b <= loss;
    for (int step = 0; step < 16; ++step) {
        const double beside = std::nextafter(t, meets ? HUGE_VAL : 0.0);
        const bool besideMeets = Meets(n, beside, loss);
        if (meets != besideMeets) {
            return meets ? t : beside;
        }
        t = beside;
    }
    return std::nullopt;
}

// The next count's traffic from the ones before: the differences of a
// smooth curve, the last three of them where there are three.
double Extrapolated(const double* before, int known) {
    return known >= 3 ? 3 * before[2] - 3 * before[1] + before[0] : 2 * before[2] - before[1];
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

double TrafficTable::OneCell(int64_t n, std::size_t g) const {
    try {
        return Cell(q_, static_cast<double>(n), losses_[g]);
    } catch (const pl::DomainError&) {
        throw;
    } catch (const Error& e) {
        throw CellError(n, g, e.what());
    }
}

void TrafficTable::Row(int64_t n, double* cells) const {
    for (std::size_t g = 0; g < losses_.size(); ++g) {
        cells[g] = OneCell(n, g);
    }
}

void TrafficTable::Rows(int64_t from, int64_t to, double* cells) const {
    const std::size_t columns = losses_.size();
    for (int64_t n = from; n <= to; ++n) {
        double* row = cells + static_cast<std::size_t>(n - from) * columns;
        const int known = static_cast<int>(std::min<int64_t>(n - from, 3));
        if (q_.model != Model::ErlangB || known < 2) {
            Row(n, row);
            continue;
        }
        for (std::size_t g = 0; g < columns; ++g) {
            // The cells of this column for the counts just below, oldest first.
            // Back from the row first: g - columns would wrap below zero.
            const double before[3] = {known >= 3 ? (row - 3 * columns)[g] : 0,
                                      (row - 2 * columns)[g], (row - columns)[g]};
            std::optional<double> cell;
            if (!std::isnan(before[1]) && !std::isnan(before[2]) &&
                (known < 3 || !std::isnan(before[0]))) {
                try {
                    cell =
                        Following(static_cast<double>(n), losses_[g], Extrapolated(before, known));
                } catch (const Error&) {
                    // The full search says why, in its own words.
                }
            }
            row[g] = cell ? *cell : OneCell(n, g);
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
