// A file or standard input read as a stream, with the system's reason when
// it cannot be read: a missing file, a folder, a permission, a closed stdin.
#pragma once

#include "tavik/errors.h"

#include <cstddef>
#include <istream>
#include <limits>
#include <memory>
#include <string>

namespace tavik::planning {

// "NAME: the system's reason", or the size limit passed.
class FileError : public Error {
public:
    FileError(const std::string& name, int code);
    FileError(const std::string& name, std::size_t limit);
    std::string name;
    int code = 0;          // errno; 0 for the size limit
    std::size_t limit = 0; // the most bytes read
};

class InputFile {
public:
    // The file at path, or with path "-" standard input shown as "stdin".
    // Raises FileError when it cannot be opened, or when it is a regular
    // file whose size already passes the limit (nothing is read then).
    explicit InputFile(const std::string& path,
                       std::size_t limit = std::numeric_limits<std::size_t>::max());
    // The open descriptor fd, read from where it is and left open.
    InputFile(int fd, const std::string& name);
    ~InputFile();
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;

    const std::string& name() const { return name_; }
    // A regular file, which can be read again from its start; a pipe, a
    // FIFO, a terminal or a device can be read only once.
    bool regular() const { return regular_; }
    std::istream& stream() { return *stream_; }
    // Raises FileError when a read failed or passed the limit: a read
    // error ends the stream as the end of the file would.
    void Check() const;

private:
    class Buffer;
    std::string name_;
    bool regular_ = false;
    std::unique_ptr<Buffer> buffer_;
    std::unique_ptr<std::istream> stream_;
};

} // namespace tavik::planning
