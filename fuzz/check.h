// Property checks of the fuzz targets: a failed check prints what broke
// and aborts, which libFuzzer and the replay runner both report as a crash.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>

[[noreturn]] inline void FuzzFailure(const char* file, int line, const std::string& what) {
    std::fprintf(stderr, "%s:%d: check failed: %s\n", file, line, what.c_str());
    std::abort();
}

#define FUZZ_CHECK(condition, what)                                                                \
    do {                                                                                           \
        if (!(condition)) {                                                                        \
            FuzzFailure(__FILE__, __LINE__, std::string(#condition) + ": " + (what));              \
        }                                                                                          \
    } while (false)
