#include "options.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <optional>

namespace erlangb {

Options::Options(const std::string& command, const std::vector<std::string>& accepted,
                 const std::vector<std::string>& args, const ErlangBLimits& limits)
    : limits_(limits) {
    for (std::size_t i = 1; i < args.size(); ++i) {
        std::string name = args[i];
        std::optional<std::string> value;
        if (const auto eq = name.find('='); name.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = name.substr(eq + 1);
            name.resize(eq);
        }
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
        if (!repeatable && std::find(accepted.begin(), accepted.end(), name) == accepted.end()) {
            throw UsageError("unknown option '" + name + "' for " + command + "; see 'erlangb " +
                             command + " --help'");
        }
        if (!value) {
            // No number starts with "--": that is the next option.
            if (i + 1 == args.size() || args[i + 1].rfind("--", 0) == 0) {
                throw UsageError(name + ": needs a value");
            }
            value = args[++i];
        }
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
    used_.clear();
}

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

int32_t Options::integer(const std::string& name) const {
    return Convert(name, [&] { return tavik::ReadInteger(text(name, "")); });
}

namespace {

// A decimal number: digits with at most one point, at least one digit, and
// an optional exponent with digits. No hex, no lone point, no bare "1e".
bool IsDecimal(const std::string& t) {
    std::size_t i = 0;
    const auto digits = [&] {
        const std::size_t from = i;
        while (i < t.size() && std::isdigit(static_cast<unsigned char>(t[i]))) {
            ++i;
        }
        return i - from;
    };
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        ++i;
    }
    std::size_t mantissa = digits();
    if (i < t.size() && t[i] == '.') {
        ++i;
        mantissa += digits();
    }
    if (mantissa == 0) {
        return false;
    }
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            ++i;
        }
        if (digits() == 0) {
            return false;
        }
    }
    return i == t.size();
}

// A hex count: "$F", "0x1F" or "x1F".
bool IsHex(const std::string& t) {
    const std::size_t first = t.find_first_not_of("+-");
    std::size_t digits = std::string::npos;
    if (first != std::string::npos) {
        if (t.compare(first, 2, "0x") == 0 || t.compare(first, 2, "0X") == 0) {
            digits = first + 2;
        } else if (t[first] == '$' || t[first] == 'x' || t[first] == 'X') {
            digits = first + 1;
        }
    }
    return digits < t.size() && std::isxdigit(static_cast<unsigned char>(t[digits]));
}

// Counts may be hexadecimal, as in the calculator; other numbers may not.
bool IsCount(const std::string& name) {
    static const char* const kCounts[] = {"--channels", "--agents", "--sources", "--users",
                                          "--calls"};
    return std::find(std::begin(kCounts), std::end(kCounts), name) != std::end(kCounts);
}

} // namespace

std::vector<std::string> Options::all(const std::string& name) const {
    used_.insert(name);
    const auto it = repeated_.find(name);
    return it == repeated_.end() ? std::vector<std::string>{} : it->second;
}

double Options::decimal(const std::string& name, const std::string& t) const {
    if (!IsDecimal(t)) {
        throw UsageError(name + ": '" + t + "' is not a valid floating point value");
    }
    const tavik::Extended v = Convert(name, [&] { return tavik::ReadReal(t, kSeparator); });
    if (!(tavik::Abs(v) <= std::numeric_limits<double>::max())) {
        throw UsageError(name + ": '" + t + "' is too large");
    }
    return static_cast<double>(v);
}

double Options::number(const std::string& name, const std::string& fallback) const {
    const std::string t = text(name, fallback);
    tavik::Extended v = 0;
    if (IsDecimal(t)) {
        v = Convert(name, [&] { return tavik::ReadReal(t, kSeparator); });
    } else if (IsCount(name) && IsHex(t)) {
        v = Convert(name, [&] { return static_cast<tavik::Extended>(tavik::ReadInteger(t)); });
    } else {
        throw UsageError(name + ": '" + t + "' is not a valid floating point value");
    }
    if (!(tavik::Abs(v) <= std::numeric_limits<double>::max())) {
        throw UsageError(name + ": '" + t + "' is too large");
    }
    return static_cast<double>(v);
}

} // namespace erlangb
