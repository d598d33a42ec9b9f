#include "batch_input.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace erlangb {

namespace planning = tavik::planning;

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
    if (!limits.allowFiles && path != "-") {
        throw UsageError(std::string(option) + ": reading files is turned off");
    }
    char buffer[65536];
    if (path == "-" && limits.input != &std::cin) {
        memory_ = true;
        while (limits.input->read(buffer, sizeof buffer) || limits.input->gcount() > 0) {
            text_.append(buffer, static_cast<std::size_t>(limits.input->gcount()));
            if (text_.size() > limit_) {
                throw UsageError(planning::FileError(name_, limit_).what());
            }
        }
        return;
    }
    if (path != "-") {
        return;
    }
    // A closed stdin is said as such, before the temporary file takes its
    // descriptor.
    if (::fcntl(0, F_GETFD) == -1) {
        throw UsageError(planning::FileError(name_, errno).what());
    }
    spool_ = std::tmpfile();
    if (!spool_) {
        throw UsageError(planning::FileError("stdin (a temporary file to hold it)", errno).what());
    }
    planning::InputFile in("-", limit_);
    std::streambuf* from = in.stream().rdbuf();
    for (std::streamsize n; (n = from->sgetn(buffer, sizeof buffer)) > 0;) {
        if (std::fwrite(buffer, 1, static_cast<std::size_t>(n), spool_) !=
            static_cast<std::size_t>(n)) {
            throw UsageError(planning::FileError("stdin (held in a temporary file)", errno).what());
        }
    }
    try {
        in.Check();
    } catch (const planning::FileError& e) {
        throw UsageError(e.what());
    }
    std::fflush(spool_);
}

BatchInput::~BatchInput() {
    file_.reset();
    if (spool_) {
        std::fclose(spool_);
    }
}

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
