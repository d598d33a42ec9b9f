#include "erlangb.h"

#include "tavik/extended.h"

#include <cerrno>
#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <sstream>
#include <string>

namespace {

// Writes all of text to the stream and flushes it; false with errno set.
bool Put(std::FILE* stream, const std::string& text) {
    errno = 0;
    return std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
           std::fflush(stream) == 0;
}

} // namespace

int main(int argc, char** argv) {
    tavik::InitFloatingPoint();
    // The locale's character set, for names in files that are not UTF-8;
    // numbers keep the C locale's point.
    std::setlocale(LC_CTYPE, "");
    // A file-size limit then fails the write with EFBIG, reported below,
    // instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    std::ostringstream out, err;
    int status = RunErlangB(std::vector<std::string>(argv + 1, argv + argc), out, err);
    // Like the standard tools: output that could not be written, to a full
    // disk, a closed stdout or a broken pipe, is a failure, not a success.
    if (!out.str().empty() || status == 0) {
        const bool written = Put(stdout, out.str());
        const int error = errno;
        const bool closed = std::fclose(stdout) == 0;
        if (!written || !closed) {
            const int why = !written ? error : errno;
            err.str("");
            err << "erlangb: write error: " << std::strerror(why ? why : EIO) << '\n';
            status = 1;
        }
    }
    Put(stderr, err.str());
    return status;
}
