// A batch file that can be read twice, a check and then the answers,
// whatever it is: a regular file is opened again, standard input, a pipe or
// a FIFO is spooled to a temporary file, a test's stream is held in memory.
#pragma once

#include "options.h"
#include "tavik/planning/input_file.h"

#include <cstdio>
#include <istream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace erlangb {

// The faults of a batch's rows, when it has any, as one usage error of a
// line each.
void RaiseProblems(const std::vector<std::string>& problems);

class BatchInput {
public:
    // option: the one that named the path, for its messages.
    BatchInput(const Options& o, const std::string& path, const char* option = "--batch");
    ~BatchInput();

    const std::string& name() const { return name_; }
    // The text from its start.
    std::istream& Open();
    // A usage error with the system's reason when the last reading failed.
    void Check() const;

private:
    void Spool(tavik::planning::InputFile& in);
    std::string path_, name_;
    std::size_t limit_;
    std::string text_; // a test's stream
    bool memory_ = false;
    std::FILE* spool_ = nullptr; // standard input
    std::unique_ptr<tavik::planning::InputFile> file_;
    std::unique_ptr<std::istringstream> held_;
};

} // namespace erlangb
