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

// Row-major cells, one row per count from..to and one column per loss; kNone
// where no traffic meets the target (or Engset has more channels than
// sources). The model is Erlang B, Extended B (q.retry) or Engset
// (q.sources); each loss must lie in (0, 1). Rows are shared by two threads.
std::vector<double> TrafficGrid(const Question& q, int64_t from, int64_t to,
                                const std::vector<double>& losses);

} // namespace tavik::planning
