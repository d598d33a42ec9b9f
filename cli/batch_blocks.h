// Batches work through their rows in blocks, each block on both cores.
#pragma once

#include <cstddef>
#include <exception>
#include <thread>

namespace erlangb {

// The rows of a block held at once.
inline constexpr std::size_t kBlockRows = 4096;

// work(i) for every i below n, half of them on a second thread; a failure
// is raised here, in the calling thread, once both halves are done.
template <class Work> void OnBothCores(std::size_t n, Work work) {
    const auto part = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            work(i);
        }
    };
    const std::size_t half = n / 2;
    std::exception_ptr failure;
    std::thread other([&] {
        try {
            part(0, half);
        } catch (...) {
            failure = std::current_exception();
        }
    });
    try {
        part(half, n);
    } catch (...) {
        other.join();
        throw;
    }
    other.join();
    if (failure) {
        std::rethrow_exception(failure);
    }
}

} // namespace erlangb
