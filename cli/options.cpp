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
        if (std::find(accepted.begin(), accepted.end(), name) == accepted.end()) {
            throw UsageError("unknown option '" + name + "' for " + command + "; see 'erlangb " +
                             command + " --help'");
        }
        if (!value) {
            if (i + 1 == args.size()) {
                throw UsageError(name + ": needs a value");
            }
            value = args[++i];
        }
        if (values_.count(name)) {
            throw UsageError(name + ": given twice");
        }
        values_[name] = *value;
        given_.push_back(name);
    }
}

bool Options::flag(const std::string& name) const {
    return std::find(flags_.begin(), flags_.end(), name) != flags_.end();
}

std::string Options::text(const std::string& name, const std::string& fallback) const {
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

double Options::number(const std::string& name, const std::string& fallback) const {
    const std::string t = text(name, fallback);
    tavik::Extended v = 0;
    try {
        v = tavik::ReadReal(t, kSeparator);
    } catch (const tavik::EConvertError& real) {
        // Only a hex count ("$F", "0x1F", "x1F") is an integer text that no
        // real reads.
        const std::size_t first = t.find_first_not_of("+-");
        std::size_t digits = std::string::npos;
        if (first != std::string::npos) {
            if (t.compare(first, 2, "0x") == 0 || t.compare(first, 2, "0X") == 0) {
                digits = first + 2;
            } else if (t[first] == '$' || t[first] == 'x' || t[first] == 'X') {
                digits = first + 1;
            }
        }
        const bool hex = digits < t.size() && std::isxdigit(static_cast<unsigned char>(t[digits]));
        if (!hex) {
            throw UsageError(name + ": " + real.what());
        }
        v = Convert(name, [&] { return static_cast<tavik::Extended>(tavik::ReadInteger(t)); });
    }
    if (!(std::fabs(v) <= std::numeric_limits<double>::max())) {
        throw UsageError(name + ": '" + t + "' is too large");
    }
    return static_cast<double>(v);
}

} // namespace erlangb
