/*
 * Lets a batch's input be read more than once. A regular file is reopened for each reading, and a
 * stream handed in other than std::cin is copied into a string. Stdin and other one-shot sources
 * are spooled into a temporary file that is rewound on each Open. Every FileError is rethrown as a
 * UsageError carrying its text.
 */
#include "batch_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace erlangb {

namespace planning = tavik::planning;

// Joins every problem into one error, each after the first on its own line behind "erlangb: ":
// {"a", "b"} gives "a\nerlangb: b". An empty list throws nothing.
void RaiseProblems(const std::vector<std::string>& problems) {
    if (problems.empty()) {
        return;
    }
    std::string all;
    for (std::size_t i = 0; i < problems.size(); ++i) {
        all += i ? "\nerlangb: " : "";
        all += problems[i];
    }
    throw UsageError(all);
}

BatchInput::BatchInput(const Options& o, const std::string& path, const char* option)
    : path_(path), name_(path == "-" ? "stdin" : path), limit_(o.limits().inputBytes) {
    const ErlangBLimits& limits = o.limits();
    // Checked before anything is read; "-" passes even when files are turned off.
    if (!limits.allowFiles && path != "-") {
        throw UsageError(std::string(option) + ": reading files is turned off");
    }
    if (path == "-" && limits.input != &std::cin) {
        char buffer[65536];
        memory_ = true;
        // The last short read fails but still has a gcount above zero, so its tail is kept. The
        // limit is tested after each append, so up to 64 KiB past the limit is read before the
        // error.
        while (limits.input->read(buffer, sizeof buffer) || limits.input->gcount() > 0) {
            text_.append(buffer, static_cast<std::size_t>(limits.input->gcount()));
            if (text_.size() > limit_) {
                throw UsageError(planning::FileError(name_, limit_).what());
            }
        }
        return;
    }
    // A closed stdin is said as such, before the temporary file takes its
    // descriptor.
    if (path == "-" && ::fcntl(0, F_GETFD) == -1) {
        throw UsageError(planning::FileError(name_, errno).what());
    }
    std::unique_ptr<planning::InputFile> in;
    try {
        in = std::make_unique<planning::InputFile>(path, limit_);
    } catch (const planning::FileError& e) {
        throw UsageError(e.what());
    }
    // A regular file is opened again for each reading; anything else (a
    // pipe, a FIFO, /dev/stdin) gives its bytes once, so they are held.
    if (path != "-" && in->regular()) {
        return;
    }
    Spool(*in);
}

void BatchInput::Spool(planning::InputFile& in) {
    // The temporary file is closed by the destructor.
    spool_ = std::tmpfile();
    if (!spool_) {
        throw UsageError(
            planning::FileError(name_ + " (a temporary file to hold it)", errno).what());
    }
    char buffer[65536];
    std::streambuf* from = in.stream().rdbuf();
    for (std::streamsize n; (n = from->sgetn(buffer, sizeof buffer)) > 0;) {
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(n), spool_) !=
            static_cast<std::size_t>(n)) {
            throw UsageError(
                planning::FileError(name_ + " (held in a temporary file)", errno).what());
        }
    }
    // Checked only after the copy, so a fault met while reading the source is reported.
    try {
        in.Check();
    } catch (const planning::FileError& e) {
        throw UsageError(e.what());
    }
    // Flushed so that reading through the descriptor in Open sees every byte written.
    std::fflush(spool_);
}

BatchInput::~BatchInput() {
    // file_ goes first because it may be reading spool_'s descriptor.
    file_.reset();
    if (spool_) {
        std::fclose(spool_);
    }
}

// Each call replaces the stream of the call before, so a reference returned earlier must not be
// used after Open is called again.
std::istream& BatchInput::Open() {
    if (memory_) {
        held_ = std::make_unique<std::istringstream>(text_);
        return *held_;
    }
    file_.reset();
    try {
        if (spool_) {
            ::lseek(fileno(spool_), 0, SEEK_SET);
            file_ = std::make_unique<planning::InputFile>(fileno(spool_), name_);
        } else {
            file_ = std::make_unique<planning::InputFile>(path_, limit_);
        }
    } catch (const planning::FileError& e) {
        throw UsageError(e.what());
    }
    return file_->stream();
}

void BatchInput::Check() const {
    try {
        if (file_) {
            file_->Check();
        }
    } catch (const planning::FileError& e) {
        throw UsageError(e.what());
    }
}

} // namespace erlangb
