// Batches work through their rows in blocks, each block on both cores:
// erlangb's question batches and the day stager.
#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <exception>
#include <system_error>
#include <thread>

namespace tavik::planning {

// The rows of a block held at once.
inline constexpr std::size_t kBlockRows = 4096;

// work(i) for every i below n on both cores, the rows handed out a few at a
// time so that neither core waits on the other; the calling thread first
// runs besides(), such as reading the next block, and then joins in. A
// failure is raised here, in the calling thread, once both are done. Where
// no second thread can be started, all of it runs on the calling thread.
template <class Work, class Besides> void OnBothCores(std::size_t n, Work work, Besides besides) {
    constexpr std::size_t kChunk = 16;
    std::atomic<std::size_t> next{0};
    const auto drain = [&] {
        for (std::size_t from; (from = next.fetch_add(kChunk)) < n;) {
            for (std::size_t i = from; i < std::min(n, from + kChunk); ++i) {
                work(i);
            }
        }
    };
    std::exception_ptr theirs, mine;
    std::thread other;
    try {
        other = std::thread([&] {
            try {
                drain();
            } catch (...) {
                theirs = std::current_exception();
                next = n;
            }
        });
    } catch (const std::system_error&) {
        besides();
        drain();
        return;
    }
    try {
        besides();
        drain();
    } catch (...) {
        mine = std::current_exception();
        next = n;
    }
    other.join();
    if (mine) {
        std::rethrow_exception(mine);
    }
    if (theirs) {
        std::rethrow_exception(theirs);
    }
}

template <class Work> void OnBothCores(std::size_t n, Work work) {
    OnBothCores(n, work, [] {});
}

} // namespace tavik::planning
