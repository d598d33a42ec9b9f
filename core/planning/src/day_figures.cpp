/*
 * Formats a staffed day as table cells and CSV text. Two column tables give each figure its texts,
 * kind and precision. DayColumns trims the day table to the file's shape, DayValue and TotalValue
 * pick a number from an interval or a queue's totals, and FigureText writes it by kind with the
 * chosen decimal mark. DayCsvHead, DayCsvRow and DayCsvTail are joined in that order: the header,
 * one line per interval, then a blank line, the totals header and a line per queue and for the
 * whole.
 */
#include "tavik/planning/day_figures.h"

#include "tavik/planning/text.h"

#include "tavik/numbers.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace tavik::planning {

namespace {

using K = DayFigureKind;
using D = DayFigure;
using T = TotalFigure;

// The order here is the column order. The last number is the precision: decimals for Fixed and
// Erlangs, significant digits for Probability.
const DayColumn kDay[] = {
    {D::Interval, "interval", "interval", K::Name, 0},
    {D::Queue, "queue", "queue", K::Name, 0},
    {D::Calls, "calls", "calls", K::Amount, 0},
    {D::Hold, "hold", "hold", K::Amount, 0},
    {D::Factor, "concurrency_factor", "factor", K::Amount, 0},
    {D::Traffic, "traffic", "traffic", K::Erlangs, 4},
    {D::Fractional, "fractional_agents", "fractional", K::Erlangs, 4},
    {D::Agents, "agents", "agents", K::Count, 0},
    {D::Scheduled, "scheduled", "scheduled", K::Count, 0},
    {D::FteHours, "fte_hours", "FTE hours", K::Fixed, 2},
    {D::ServiceLevel, "service_level", "service level", K::Probability, 6},
    {D::Asa, "asa", "ASA (s)", K::Fixed, 2},
    {D::Occupancy, "occupancy", "occupancy", K::Probability, 6},
    {D::Abandon, "abandon_probability", "P(abandon)", K::Probability, 6},
    {D::DynamicServiceLevel, "dynamic_service_level", "true service level", K::Probability, 6},
    {D::DynamicWait, "dynamic_wait_probability", "true P(wait)", K::Probability, 6},
    {D::DynamicAsa, "dynamic_asa", "true ASA (s)", K::Fixed, 2},
    {D::DynamicAbandon, "dynamic_abandon_probability", "true P(abandon)", K::Probability, 6},
    {D::DynamicOccupancy, "dynamic_occupancy", "true occupancy", K::Probability, 6},
    {D::QueueAtEnd, "queue_at_end", "queue at end", K::Fixed, 2},
};

// The Name column holds the queue's name or the name of the all row, and PeakInterval holds text.
const std::vector<TotalColumn> kTotals = {
    {T::Name, "", "totals", K::Name, 0},
    {T::Calls, "calls", "calls", K::Amount, 0},
    {T::FteHours, "fte_hours", "FTE hours", K::Fixed, 2},
    {T::PeakAgents, "peak_agents", "peak agents", K::Count, 0},
    {T::PeakInterval, "peak_interval", "peak interval", K::Name, 0},
    {T::ServiceLevel, "service_level", "service level", K::Probability, 6},
    {T::Asa, "asa", "ASA (s)", K::Fixed, 2},
    {T::DynamicServiceLevel, "dynamic_service_level", "true service level", K::Probability, 6},
    {T::DynamicAsa, "dynamic_asa", "true ASA (s)", K::Fixed, 2},
    {T::BelowTarget, "intervals_below_target", "intervals below target", K::Count, 0},
};

} // namespace

namespace {

// Formats with the given format and precision into a local buffer; the text ends where to_chars
// stopped.
std::string ToChars(double value, std::chars_format format, int precision) {
    char buf[400];
    const auto res = std::to_chars(buf, buf + sizeof buf, value, format, precision);
    return std::string(buf, res.ptr);
}

} // namespace

// Four decimals rounded half up from the value's 18 significant digits:
// from six correctly rounded decimals the same, unless the fifth and sixth
// are 49 or 50, where the calculator's long way decides.
std::string ErlangsText(double value) {
    // NaN, negatives and values from 1e9 on skip the fast path.
    if (!(value >= 0 && value < 1e9)) {
        return FormatTraffic(tavik::Extended(static_cast<long double>(value)), ".");
    }
    value += 0.0; // -0 is written as 0
    // to_chars gives six correctly rounded decimals, and dropping two leaves the value cut to
    // four. tail is the two dropped digits: 2.345651 gives "2.3456" with tail 51.
    const std::string six = ToChars(value, std::chars_format::fixed, 6);
    std::string text = six.substr(0, six.size() - 2);
    const int tail = (six[six.size() - 2] - '0') * 10 + (six.back() - '0');
    // Here the six-decimal rounding may have crossed the half: 2.3456495 shows tail 50, though
    // half up from it gives 2.3456.
    if (tail == 49 || tail == 50) {
        return FormatTraffic(tavik::Extended(static_cast<long double>(value)), ".");
    }
    // Adds one in the last place, carrying through 9s and past the point. 9.999960 gives "9.9999",
    // which becomes "0.0000" as the loop runs off the front.
    if (tail > 50) {
        std::size_t i = text.size();
        while (i-- > 0) {
            if (text[i] == '.') {
                continue;
            }
            if (text[i] != '9') {
                ++text[i];
                break;
            }
            text[i] = '0';
        }
        // i ends wrapped past 0 only when every digit carried, so a leading 1 is added, giving
        // "10.0000".
        if (i == static_cast<std::size_t>(-1)) {
            text.insert(0, 1, '1');
        }
    }
    return text;
}

// Whole values below 1e18 in size print as integers, so 12.0 gives "12". Fractions, NaN and huge
// values take the shortest text.
std::string CountText(double value) {
    return value == std::floor(value) && std::fabs(value) < 1e18
               ? std::to_string(static_cast<std::int64_t>(value))
               : ShortestDouble(value);
}

namespace {

// Name and Amount take the shortest text and Count the integer text. Erlangs at precision 4 go
// through ErlangsText, Probability gets six significant digits in general form, and the rest get
// fixed decimals.
std::string Number(double value, DayFigureKind kind, int precision) {
    switch (kind) {
    case K::Name:
    case K::Amount:
        return ShortestDouble(value);
    case K::Erlangs:
        return precision == 4 ? ErlangsText(value)
                              : ToChars(value, std::chars_format::fixed, precision);
    case K::Count:
        return CountText(value);
    case K::Fixed:
        return ToChars(value, std::chars_format::fixed, precision);
    case K::Probability:
        return ToChars(value, std::chars_format::general, precision);
    }
    // Reached only for a kind outside the enumeration.
    return {};
}

} // namespace

std::vector<DayColumn> DayColumns(const DayShape& shape) {
    std::vector<DayColumn> columns;
    for (const DayColumn& c : kDay) {
        // The queue, factor and both abandon columns drop out when the shape lacks them, and the
        // true service level drops out without an answer time. The remaining columns keep the
        // table's order.
        if ((c.figure == D::Queue && !shape.queue) || (c.figure == D::Factor && !shape.factor) ||
            ((c.figure == D::Abandon || c.figure == D::DynamicAbandon) && !shape.abandon) ||
            (c.figure == D::DynamicServiceLevel && !shape.answerTime)) {
            continue;
        }
        columns.push_back(c);
    }
    return columns;
}

const std::vector<TotalColumn>& TotalColumns() {
    return kTotals;
}

double DayValue(DayFigure figure, const Interval& row, const StaffedInterval& s) {
    const Figures& f = s.figures;
    switch (figure) {
    case D::Interval:
    case D::Queue:
        // Name columns have no number; DayName gives their text.
        return kNone;
    case D::Calls:
        return row.calls;
    case D::Hold:
        return row.hold;
    case D::Factor:
        return row.factor;
    case D::Traffic:
        return s.traffic;
    case D::Fractional:
        return s.fractional;
    case D::Agents:
        return f.count;
    case D::Scheduled:
        return f.scheduled;
    case D::FteHours:
        return FteHours(s);
    case D::ServiceLevel:
        return static_cast<double>(f.serviceLevel);
    case D::Asa:
        return static_cast<double>(f.asa);
    case D::Occupancy:
        return f.occupancy;
    case D::Abandon:
        return static_cast<double>(f.abandon);
    case D::DynamicServiceLevel:
        return s.dynamic.serviceLevel;
    case D::DynamicWait:
        return s.dynamic.waitProbability;
    case D::DynamicAsa:
        return s.dynamic.asa;
    case D::DynamicAbandon:
        return s.dynamic.abandon;
    case D::DynamicOccupancy:
        return s.dynamic.occupancy;
    case D::QueueAtEnd:
        return s.dynamic.queueAtEnd;
    }
    return kNone;
}

std::string DayName(DayFigure figure, const Interval& row) {
    // Every name column but the queue shows the interval's name.
    return figure == D::Queue ? row.queue : row.name;
}

double TotalValue(TotalFigure figure, const QueueTotal& t) {
    switch (figure) {
    case T::Name:
    case T::PeakInterval:
        return kNone;
    case T::Calls:
        return t.calls;
    case T::FteHours:
        return t.fte;
    case T::PeakAgents:
        return t.peak;
    case T::ServiceLevel:
        return t.ServiceLevel();
    case T::Asa:
        return t.Asa();
    case T::DynamicServiceLevel:
        return t.DynamicServiceLevel();
    case T::DynamicAsa:
        return t.DynamicAsa();
    case T::BelowTarget:
        return t.BelowTarget();
    }
    return kNone;
}

std::string AllName(bool byQueue) {
    return byQueue ? "all queues" : "all";
}

std::string FigureText(double value, DayFigureKind kind, int precision, char decimal) {
    // A NaN value is written as "-" whatever its kind.
    if (std::isnan(value)) {
        return "-";
    }
    std::string text = Number(value, kind, precision);
    // Only the point is swapped, so with ',' the text "0.5" becomes "0,5"; no digit grouping is
    // added.
    if (decimal != '.') {
        for (char& c : text) {
            c = c == '.' ? decimal : c;
        }
    }
    return text;
}

std::vector<std::string> DayCells(const std::vector<DayColumn>& columns, const Interval& row,
                                  const StaffedInterval& s, char decimal) {
    std::vector<std::string> cells;
    cells.reserve(columns.size());
    for (const DayColumn& c : columns) {
        // Name kinds take their text from the row; the rest are formatted from DayValue.
        cells.push_back(c.kind == K::Name
                            ? DayName(c.figure, row)
                            : FigureText(DayValue(c.figure, row, s), c.kind, c.precision, decimal));
    }
    return cells;
}

std::vector<std::vector<std::string>> TotalCells(const DayTotals& totals, bool byQueue,
                                                 char decimal) {
    std::vector<std::vector<std::string>> rows;
    // Builds one row in kTotals' order for a queue's totals under the given name, with "-" for an
    // empty peak interval.
    const auto add = [&](const std::string& name, const QueueTotal& t) {
        std::vector<std::string> cells;
        for (const TotalColumn& c : kTotals) {
            if (c.figure == T::Name) {
                cells.push_back(name);
            } else if (c.figure == T::PeakInterval) {
                cells.push_back(t.peakInterval.empty() ? "-" : t.peakInterval);
            } else {
                cells.push_back(FigureText(TotalValue(c.figure, t), c.kind, c.precision, decimal));
            }
        }
        rows.push_back(std::move(cells));
    };
    // Queues come first in the order of totals.queues, then the whole file's totals last, under
    // "all queues" or "all".
    for (const auto& [name, t] : totals.queues) {
        add(name, t);
    }
    add(AllName(byQueue), totals.file);
    return rows;
}

namespace {

// Cells go through CsvCell and are joined by ',' whatever the decimal mark, and each line ends in
// "\n".
std::string CsvLine(const std::vector<std::string>& cells) {
    std::string line;
    for (std::size_t c = 0; c < cells.size(); ++c) {
        line += c ? "," : "";
        line += CsvCell(cells[c]);
    }
    return line + "\n";
}

} // namespace

std::string DayCsvHead(const std::vector<DayColumn>& columns) {
    std::vector<std::string> headers;
    for (const DayColumn& c : columns) {
        headers.emplace_back(c.header);
    }
    return CsvLine(headers);
}

std::string DayCsvRow(const std::vector<DayColumn>& columns, const Interval& row,
                      const StaffedInterval& s, char decimal) {
    return CsvLine(DayCells(columns, row, s, decimal));
}

std::string DayCsvTail(const DayTotals& totals, bool byQueue, char decimal) {
    std::vector<std::string> headers;
    for (const TotalColumn& c : kTotals) {
        headers.emplace_back(c.header);
    }
    // Appended piece by piece: GCC 12 at -O3 sees a false overlap in "\n" + string.
    std::string text = "\n";
    text += CsvLine(headers);
    for (const auto& cells : TotalCells(totals, byQueue, decimal)) {
        text += CsvLine(cells);
    }
    return text;
}

} // namespace tavik::planning
