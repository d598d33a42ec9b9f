// erlangb's command-line grammar: a command, then options as "--name value",
// "--name=value" or flags, each at most once but for those accepted with a
// '+', which may be repeated.
#pragma once

#include "erlangb.h"
#include "tavik/extended.h"
#include "tavik/numbers.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace erlangb {

// A failure of the command line itself: exit status 2.
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Numbers always use "." whatever the locale: scripts need one form.
inline constexpr const char* kSeparator = ".";

// A conversion whose failure names the option it came from.
template <class F> auto Convert(const std::string& option, F read) {
    try {
        return read();
    } catch (const tavik::EConvertError& e) {
        throw UsageError(option + ": " + e.what());
    }
}

class Options {
public:
    // accepted: the command's options; flags end in '!', options that may be
    // repeated in '+'.
    Options(const std::string& command, const std::vector<std::string>& accepted,
            const std::vector<std::string>& args, const ErlangBLimits& limits);

    bool has(const std::string& name) const { return values_.count(name) != 0; }
    bool flag(const std::string& name) const;
    std::string text(const std::string& name, const std::string& fallback) const;
    void require(const std::string& name) const;

    tavik::Extended real(const std::string& name, const std::string& fallback = "") const;
    int32_t integer(const std::string& name) const;
    // A decimal number (digits, a point, an exponent) as a double; counts
    // (--channels, --agents, --sources, --users, --calls) may be hex ("$F")
    // too. Beyond the double range is a usage error.
    double number(const std::string& name, const std::string& fallback = "") const;

    // The value given, if any, without counting the option as used; use()
    // counts it.
    std::optional<std::string> peek(const std::string& name) const;
    void use(const std::string& name) const { used_.insert(name); }
    // A number in the planner's grammar, read from a value that peek gave.
    double number(const std::string& name, const std::string& text, bool count) const;

    // Every value of a repeatable option, in order.
    std::vector<std::string> all(const std::string& name) const;
    // A decimal number taken from a part of an option's value.
    double decimal(const std::string& name, const std::string& text) const;

    // Raises a usage error naming the first option given that the command
    // never read: an option it does not use for this question.
    void requireAllUsed(const std::string& command) const;

    // Every option and flag given, in order.
    const std::vector<std::string>& given() const { return given_; }

    // A command that writes as it computes calls StartOutput once its checks
    // are done: what it writes after goes out at once, not at the end.
    void StartOutput() const {
        if (startOutput_) {
            startOutput_();
        }
    }
    void OnStartOutput(std::function<void()> start) { startOutput_ = std::move(start); }
    const ErlangBLimits& limits() const { return limits_; }

private:
    ErlangBLimits limits_;
    std::map<std::string, std::string> values_;
    std::map<std::string, std::vector<std::string>> repeated_;
    std::vector<std::string> flags_;
    std::vector<std::string> given_;
    mutable std::set<std::string> used_; // read by text(), number() or flag()
    std::function<void()> startOutput_;
};

} // namespace erlangb
