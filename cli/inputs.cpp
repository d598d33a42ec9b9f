/*
 * Reads the inputs that several planner commands share: the --around count, a table's --channels
 * range and --loss list, and the option that names each engine input. Each bad value becomes a
 * UsageError that names its option. Table sizes are checked against the command line's tableCells
 * limit before any table is built.
 */
#include "inputs.h"

#include "output.h"

#include "tavik/planning/catalogue.h"
#include "tavik/planning/text.h"

#include <cmath>
#include <utility>

namespace erlangb {

using tavik::planning::Input;

// An absent --around yields 0. Otherwise K must be 1 to 1000, and the table of K rows on each side
// plus the centre row, 2K+1 rows (2001 for K = 1000), must fit within tableCells.
int ReadAround(const Options& o) {
    if (!o.has("--around")) {
        return 0;
    }
    const int32_t k = o.integer("--around");
    if (k < 1 || k > 1000) {
        throw UsageError("--around: give a count from 1 to 1000");
    }
    if (static_cast<std::size_t>(2 * k + 1) > o.limits().tableCells) {
        throw UsageError("--around: a table of more than " + std::to_string(o.limits().tableCells) +
                         " rows");
    }
    return k;
}

TableRange ReadTableRange(const Options& o, bool calculator) {
    TableRange range;
    const std::string text = o.text("--channels", "1-100");
    // The dash is searched for from index 1, so a leading '-' stays with the first count rather
    // than acting as the separator. A text with no dash, such as "5", gives the range 5-5.
    const std::size_t dash = text.find('-', 1);
    const auto notRange = [&] {
        return UsageError("--channels: '" + tavik::planning::Printable(text) +
                          "' is not a range FROM-TO with 1 <= FROM <= TO");
    };
    // The calculator reads its 32-bit counts; the planner a count as every
    // option's, hexadecimal as written, within the channels' domain.
    const auto count = [&](const std::string& t) -> int64_t {
        if (calculator) {
            return Convert("--channels", [&] { return tavik::ReadInteger(t); });
        }
        const double n = o.number("--channels", t, true);
        // The negated test also rejects NaN, so 0, 2.5 or NaN give the range message before the
        // engine's own domain check runs.
        if (!(n >= 1) || n != std::floor(n)) {
            throw notRange();
        }
        Refusing("--channels", [&] { tavik::planning::CheckInput(Input::Channels, n); });
        return static_cast<int64_t>(n);
    };
    range.from = count(text.substr(0, dash));
    range.to = dash == std::string::npos ? range.from : count(text.substr(dash + 1));
    if (range.from < 1 || range.to < range.from) {
        throw notRange();
    }
    range.lossTexts = Split(o.text("--loss", "0.01,0.02,0.05"), ',');
    for (const std::string& l : range.lossTexts) {
        range.losses.push_back(Convert("--loss", [&] { return tavik::ReadReal(l, kSeparator); }));
    }
    // At most 2^32 rows: the product cannot wrap.
    const auto cells = static_cast<std::size_t>(range.to - range.from + 1) * range.losses.size();
    // For example, --channels 1-100 with three losses gives 100 × 3 = 300 cells, compared with the
    // limit before any row is computed.
    if (cells > o.limits().tableCells) {
        throw UsageError("--channels: a table of more than " +
                         std::to_string(o.limits().tableCells) + " cells");
    }
    return range;
}

std::string OptionOf(Input input, const std::string& trafficOption) {
    if (input == Input::Traffic) {
        return trafficOption;
    }
    // Inputs no option gives (the busy-hour forms) are named by no option.
    const tavik::planning::Field f = tavik::planning::FieldOf(input);
    // Inputs whose field maps back to Traffic get the empty name, so Refusing reports their
    // refusal with no option prefix.
    return f == tavik::planning::Field::Traffic ? "" : tavik::planning::OptionName(f);
}

} // namespace erlangb
