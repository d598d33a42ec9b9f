// erlangb's commands, each one entry: its name, help text, options and the
// handler that writes its answer.
#pragma once

#include "options.h"

#include <ostream>
#include <span>

namespace erlangb {

struct Command {
    const char* name;
    const char* summary; // one line for the overview
    const char* help;
    std::vector<std::string> options; // flags end in '!'
    void (*run)(const Options&, std::ostream&);
};

std::span<const Command> Commands();

} // namespace erlangb
