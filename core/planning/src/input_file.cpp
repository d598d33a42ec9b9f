/*
 * Opens a path, or standard input for "-", as a std::istream whose reads go through
 * InputFile::Buffer, a streambuf that pulls 64 KiB blocks straight from the descriptor. A regular
 * file larger than the limit is refused at once from its fstat size. Any other input is limited by
 * the buffer, which counts bytes as it reads and ends the stream once a read fails or the count
 * passes the limit, keeping which of the two happened. The stream itself only sees end of file, so
 * a caller must call Check after reading to turn a kept errno or overrun into a FileError.
 */
#include "tavik/planning/input_file.h"

#include "tavik/planning/text.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <streambuf>
#include <vector>

namespace tavik::planning {

FileError::FileError(const std::string& name, int code)
    : Error(Printable(name) + ": " + std::strerror(code)), name(name), code(code) {}

FileError::FileError(const std::string& name, std::size_t limit)
    : Error(Printable(name) + ": larger than " + std::to_string(limit) + " bytes"), name(name),
      limit(limit) {}

// A read-only stream buffer over a file descriptor that keeps the errno of
// a failed read.
class InputFile::Buffer : public std::streambuf {
public:
    Buffer(int fd, bool owned, std::size_t limit) : fd_(fd), owned_(owned), limit_(limit) {}
    ~Buffer() override {
        if (owned_) {
            ::close(fd_);
        }
    }
    int error = 0;
    bool tooLarge = false;
    std::size_t limit() const { return limit_; }

protected:
    // Once error or tooLarge is set, every later call returns EOF without touching the descriptor,
    // so the first cause stays readable by Check.
    int_type underflow() override {
        if (error || tooLarge) {
            return traits_type::eof();
        }
        ssize_t n = 0;
        do {
            // A read interrupted by a signal is retried rather than taken for an error.
            n = ::read(fd_, data_.data(), data_.size());
        } while (n < 0 && errno == EINTR);
        if (n < 0) {
            error = errno;
            return traits_type::eof();
        }
        read_ += static_cast<std::size_t>(n);
        // With a limit of 100000, the first block brings read_ to 65536 and the second to 131072,
        // which sets tooLarge; that block's bytes are never handed to the stream.
        if (read_ > limit_) {
            tooLarge = true;
            return traits_type::eof();
        }
        setg(data_.data(), data_.data(), data_.data() + n);
        // A read of zero bytes is end of file and leaves an empty get area.
        return n == 0 ? traits_type::eof() : traits_type::to_int_type(data_[0]);
    }

private:
    int fd_;
    bool owned_;
    std::size_t limit_, read_ = 0;
    std::vector<char> data_ = std::vector<char>(1 << 16);
};

InputFile::InputFile(const std::string& path, std::size_t limit)
    : name_(path == "-" ? "stdin" : path) {
    int fd = 0;
    if (path != "-") {
        fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            throw FileError(name_, errno);
        }
    }
    struct stat about {};
    // If fstat fails, or the input is a pipe or terminal, there is no size to test, and the limit
    // is left to the buffer's count.
    if (::fstat(fd, &about) == 0 && S_ISREG(about.st_mode)) {
        regular_ = true;
        // A file too large is refused from its size, before a byte is read;
        // standard input may start part way in.
        const off_t at = std::max(off_t{0}, ::lseek(fd, 0, SEEK_CUR));
        // Only the bytes from the current offset on are counted, and st_size > at keeps the
        // unsigned difference positive: a 10 MB file read from offset 0 against a 1 MB limit is
        // refused here.
        if (about.st_size > at && static_cast<std::uintmax_t>(about.st_size - at) > limit) {
            // No Buffer owns the descriptor yet, so a file opened here is closed by hand;
            // descriptor 0 is standard input and is left open.
            if (fd != 0) {
                ::close(fd);
            }
            throw FileError(name_, limit);
        }
    }
    // Only a descriptor this constructor opened is owned and closed with the buffer.
    buffer_ = std::make_unique<Buffer>(fd, path != "-", limit);
    stream_ = std::make_unique<std::istream>(buffer_.get());
}

// A caller's descriptor is read without any size limit and is never closed here.
InputFile::InputFile(int fd, const std::string& name)
    : name_(name),
      buffer_(std::make_unique<Buffer>(fd, false, std::numeric_limits<std::size_t>::max())),
      stream_(std::make_unique<std::istream>(buffer_.get())) {}

InputFile::~InputFile() = default;

void InputFile::Check() const {
    if (buffer_->error) {
        throw FileError(name_, buffer_->error);
    }
    if (buffer_->tooLarge) {
        throw FileError(name_, buffer_->limit());
    }
}

} // namespace tavik::planning
