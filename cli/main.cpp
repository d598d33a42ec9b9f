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

// Standard output as a stream, keeping the errno of the first failed write.
class StdoutBuffer : public std::streambuf {
public:
    int error = 0;
    bool failed = false;
    std::size_t bytes = 0;

protected:
    int_type overflow(int_type c) override {
        if (c == traits_type::eof()) {
            return traits_type::not_eof(c);
        }
        const char ch = traits_type::to_char_type(c);
        return xsputn(&ch, 1) == 1 ? c : traits_type::eof();
    }
    std::streamsize xsputn(const char* s, std::streamsize n) override {
        errno = 0;
        if (failed ||
            std::fwrite(s, 1, static_cast<std::size_t>(n), stdout) != static_cast<std::size_t>(n)) {
            Fail();
            return 0;
        }
        bytes += static_cast<std::size_t>(n);
        return n;
    }
    int sync() override {
        errno = 0;
        if (!failed && std::fflush(stdout) != 0) {
            Fail();
        }
        return failed ? -1 : 0;
    }

private:
    void Fail() {
        if (!failed) {
            error = errno;
            failed = true;
        }
    }
};

} // namespace

int main(int argc, char** argv) {
    tavik::InitFloatingPoint();
    // The locale's character set, for names in files that are not UTF-8;
    // numbers keep the C locale's point.
    std::setlocale(LC_CTYPE, "");
    // A file-size limit then fails the write with EFBIG, reported below,
    // instead of killing the program.
    std::signal(SIGXFSZ, SIG_IGN);
    StdoutBuffer buffer;
    std::ostream out(&buffer);
    std::ostringstream err;
    int status = RunErlangB(std::vector<std::string>(argv + 1, argv + argc), out, err);
    // Like the standard tools: output that could not be written, to a full
    // disk, a closed stdout or a broken pipe, is a failure, not a success.
    out.flush();
    if (buffer.bytes > 0 || buffer.failed || status == 0) {
        const bool written = !buffer.failed;
        const int error = buffer.error;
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
