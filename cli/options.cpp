/*
 * Parses one command's arguments into single values, repeated values and flags. Unknown,
 * valueless, duplicated and conflicting options are refused as UsageErrors. Each reader marks the
 * name in the mutable used_ set, so once the command has run, requireAllUsed can refuse options it
 * never consumed; has() and peek() mark nothing. Numbers are read through the planner's ReadNumber
 * or the calculator's ReadReal and ReadInteger, and any failure is named by its option.
 */
#include "options.h"

#include "tavik/planning/catalogue.h"
#include "tavik/planning/number_text.h"
#include "tavik/planning/text.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace erlangb {

Options::Options(const std::string& command, const std::vector<std::string>& accepted,
                 const std::vector<std::string>& args, const ErlangBLimits& limits)
    : limits_(limits) {
    // args[0] is the command's own name, so options start at index 1.
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        // Only words starting with "--" are split, at their first '=': "--loss=0.01,0.02" gives
        // --loss with the value "0.01,0.02".
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
        // A flag is accepted as its name plus '!', and "--json=1" is refused rather than ignored.
        if (std::find(accepted.begin(), accepted.end(), name + "!") != accepted.end()) {
            if (value) {
                throw UsageError(name + ": takes no value");
            }
            flags_.push_back(name);
            given_.push_back(name);
            continue;
        }
        const bool repeatable =
            std::find(accepted.begin(), accepted.end(), name + "+") != accepted.end();
        // A repeatable option is listed with '+' and may not also appear bare, so both lookups are
        // needed.
        if (!repeatable && std::find(accepted.begin(), accepted.end(), name) == accepted.end()) {
            throw UsageError("unknown option '" + tavik::planning::Printable(name) + "' for " +
                             command + "; see 'erlangb " + command + " --help'");
        }
        if (!value) {
            // No number starts with "--": that is the next option.
            if (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0) {
                throw UsageError(name + ": needs a value");
            }
            // The next word is consumed here, so the loop's increment moves past the value as
            // well.
            value = args[++i];
        }
        // Every value of a repeatable option is kept in order, and values_ holds the last, so
        // has(), text() and number() see it too.
        if (repeatable) {
            repeated_[name].push_back(*value);
            values_[name] = *value;
        } else if (values_.count(name)) {
            throw UsageError(name + ": given twice");
        } else {
            values_[name] = *value;
        }
        given_.push_back(name);
    }
    if (flag("--json") && flag("--csv")) {
        throw UsageError("give --json or --csv, not both");
    }
    // flag() has just marked --json and --csv as used. Clearing used_ makes requireAllUsed count
    // only what the command itself reads.
    used_.clear();
}

// given_ is walked in order, so the error names the first option given that was never read.
void Options::requireAllUsed(const std::string& command) const {
    for (const std::string& name : given_) {
        if (!used_.count(name)) {
            throw UsageError(name + ": not used by this " + command + " question; see 'erlangb " +
                             command + " --help'");
        }
    }
}

bool Options::flag(const std::string& name) const {
    used_.insert(name);
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

// The name is marked even when absent, and the fallback is returned unchanged.
std::string Options::text(const std::string& name, const std::string& fallback) const {
    used_.insert(name);
    const auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second;
}

void Options::require(const std::string& name) const {
    if (!has(name)) {
        throw UsageError("missing " + name);
    }
}

tavik::Extended Options::real(const std::string& name, const std::string& fallback) const {
    return Convert(name, [&] { return tavik::ReadReal(text(name, fallback), kSeparator); });
}

// With no value given, an empty text reaches ReadInteger, and its conversion error is reported
// under the option's name.
int32_t Options::integer(const std::string& name) const {
    return Convert(name, [&] { return tavik::ReadInteger(text(name, "")); });
}

namespace {

// The one grammar of numbers, a count's hexadecimal included.
double Number(const std::string& name, const std::string& text, bool count) {
    try {
        return tavik::planning::ReadNumber(text, count);
    } catch (const tavik::planning::NumberError& e) {
        throw UsageError(name + ": " + e.what());
    }
}

// The leading "--" is dropped and the catalogue is asked whether the field is a count, since only
// counts may be written in hexadecimal.
bool IsCount(const std::string& name) {
    const auto f = tavik::planning::FieldNamed(std::string_view(name).substr(2));
    return f && tavik::planning::EntryOf(*f).count;
}

} // namespace

// An option not given, or given but not repeatable, yields an empty list.
std::vector<std::string> Options::all(const std::string& name) const {
    used_.insert(name);
    const auto it = repeated_.find(name);
    return it == repeated_.end() ? std::vector<std::string>{} : it->second;
}

std::optional<std::string> Options::peek(const std::string& name) const {
    const auto it = values_.find(name);
    return it == values_.end() ? std::nullopt : std::optional(it->second);
}

// Reads a text obtained through peek() without marking the option, so the caller must call use()
// if the value counts.
double Options::number(const std::string& name, const std::string& text, bool count) const {
    return Number(name, text, count);
}

double Options::decimal(const std::string& name, const std::string& t) const {
    return Number(name, t, false);
}

// The fallback goes through the same grammar as a given value, as a count when the catalogue says
// the field is one.
double Options::number(const std::string& name, const std::string& fallback) const {
    return Number(name, text(name, fallback), IsCount(name));
}

} // namespace erlangb
