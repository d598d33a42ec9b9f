// The figures of a staffed day, described once: each column of the
// intervals and of the totals with its key, English header, kind and
// precision. erlangb's text, CSV and JSON and the window's CSV are laid out
// from these descriptions, so a day's CSV is the same whichever writes it.
#pragma once

#include "tavik/planning/day_totals.h"
#include "tavik/planning/intervals.h"

#include <cstdint>
#include <string>
#include <vector>

namespace tavik::planning {

// How a figure is written.
enum class DayFigureKind : std::uint8_t {
    Name,        // text of the file: an interval, a queue
    Amount,      // a number of the file as read: the shortest text that reads back
    Erlangs,     // fixed decimals, the fifth and sixth rounded as the calculator does
    Count,       // whole agents as an integer, a fractional count in full
    Fixed,       // fixed decimals: hours, seconds
    Probability, // significant digits
};

enum class DayFigure : std::uint8_t {
    Interval,
    Queue,
    Calls,
    Hold,
    Factor,
    Traffic,
    Fractional,
    Agents,
    Scheduled,
    FteHours,
    ServiceLevel,
    Asa,
    Occupancy,
    Abandon,
    // As the day unfolds (day_dynamic.h).
    DynamicServiceLevel,
    DynamicWait,
    DynamicAsa,
    DynamicAbandon,
    DynamicOccupancy,
    QueueAtEnd,
};

enum class TotalFigure : std::uint8_t {
    Name,
    Calls,
    FteHours,
    PeakAgents,
    PeakInterval,
    ServiceLevel,
    Asa,
    DynamicServiceLevel,
    DynamicAsa,
    BelowTarget,
};

template <class Figure> struct FigureColumn {
    Figure figure;
    const char* key;    // JSON's key
    const char* header; // English, as erlangb's text and CSV and the window's CSV head it
    DayFigureKind kind;
    int precision; // decimals (Erlangs, Fixed) or significant digits (Probability)
};
using DayColumn = FigureColumn<DayFigure>;
using TotalColumn = FigureColumn<TotalFigure>;

// Which of the optional columns a day shows.
struct DayShape {
    bool queue = false;      // the file has a queue column
    bool factor = false;     // contacts at once are in play
    bool abandon = false;    // some rows are Erlang A
    bool answerTime = false; // the question or the file has an answer time
};

// The columns of the intervals, in order, for a day of that shape.
std::vector<DayColumn> DayColumns(const DayShape& shape);
// The columns of the totals, in order.
const std::vector<TotalColumn>& TotalColumns();

// A column's value for a row: NaN where the row has none (a row that could
// not be staffed has no figures). Names have none: see DayName.
double DayValue(DayFigure figure, const Interval& row, const StaffedInterval& s);
std::string DayName(DayFigure figure, const Interval& row);
double TotalValue(TotalFigure figure, const QueueTotal& t);

// The name a file's totals have after its queues' ("all queues", or "all").
std::string AllName(bool byQueue);

// value as the kind writes it with a "." or the given decimal mark, "-" for
// NaN.
std::string FigureText(double value, DayFigureKind kind, int precision, char decimal = '.');

// Erlangs to four decimals, rounded half up as the calculator rounds.
std::string ErlangsText(double value);
// A count: whole as an integer, a fractional one in full (14.5 agents).
std::string CountText(double value);

// A row's cells and the totals' rows, as text (Name cells as they are).
std::vector<std::string> DayCells(const std::vector<DayColumn>& columns, const Interval& row,
                                  const StaffedInterval& s, char decimal = '.');
std::vector<std::vector<std::string>> TotalCells(const DayTotals& totals, bool byQueue,
                                                 char decimal = '.');

// The CSV of a staffed day: the header, the rows, an empty line, the totals.
std::string DayCsvHead(const std::vector<DayColumn>& columns);
std::string DayCsvRow(const std::vector<DayColumn>& columns, const Interval& row,
                      const StaffedInterval& s, char decimal = '.');
std::string DayCsvTail(const DayTotals& totals, bool byQueue, char decimal = '.');

} // namespace tavik::planning
