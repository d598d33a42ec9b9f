// erlangb's writers on text cells from the user's files: whatever the bytes,
// the JSON is written and is valid UTF-8.
#include "batch_layout.h"
#include "output.h"

#include <gtest/gtest.h>

namespace {

using namespace erlangb;

FigureTable OneName(const std::string& name) {
    FigureTable t;
    t.headers = t.keys = {"interval", "calls"};
    t.isText = {true, false};
    t.cells = {{name, "100"}};
    t.numbers = {{0, 100}};
    return t;
}

TEST(CliJson, BytesThatAreNotUtf8BecomeReplacementCharacters) {
    const struct {
        const char* name;
        const char* json;
    } cases[] = {
        {"08:00", R"({"interval":"08:00","calls":100.0})"},
        {"\xff"
         "08:00",
         "{\"interval\":\"\xEF\xBF\xBD"
         "08:00\",\"calls\":100.0}"},
        {"a\xC3", "{\"interval\":\"a\xEF\xBF\xBD\",\"calls\":100.0}"}, // cut short
        {"\xED\xA0\x80", "{\"interval\":\"\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\",\"calls\":100.0}"},
    };
    for (const auto& c : cases) {
        const FigureTable t = OneName(c.name);
        EXPECT_EQ(RecordJson(t), std::string(c.json) + "\n") << c.name;
        // Piece by piece: GCC 12 at -O3 sees a false overlap in "[" + std::string.
        std::string table = "[";
        table += c.json;
        table += "]\n";
        EXPECT_EQ(TableText(t, true, false), table) << c.name;
    }
}

// The day's totals as CSV: a queue's name and the peak's interval are the
// user's own text, quoted where a reader would split or end the cell.
TEST(CliDayCsv, TotalsNamesAreQuoted) {
    BatchShape shape;
    shape.day.queue = true;
    const BatchLayout layout(shape, BatchLayout::Csv);
    const struct {
        const char* queue;
        const char* interval;
        const char* csv; // the queue's totals row, then the file's
    } cases[] = {
        {"north", "08:00",
         "north,100,6.00,10,08:00,0.8,20.00,-,-,-\nall queues,100,6.00,10,08:00,0.8,20.00,-,-,-\n"},
        {"north, east", "Mon 08:00",
         "\"north, east\",100,6.00,10,Mon 08:00,0.8,20.00,-,-,-\n"
         "all queues,100,6.00,10,Mon 08:00,0.8,20.00,-,-,-\n"},
        {"say \"hi\"", "08:00,Mon",
         "\"say \"\"hi\"\"\",100,6.00,10,\"08:00,Mon\",0.8,20.00,-,-,-\n"
         "all queues,100,6.00,10,\"08:00,Mon\",0.8,20.00,-,-,-\n"},
        {"a\rb", "08:00",
         "\"a\rb\",100,6.00,10,08:00,0.8,20.00,-,-,-\nall "
         "queues,100,6.00,10,08:00,0.8,20.00,-,-,-\n"},
    };
    for (const auto& c : cases) {
        tavik::planning::Interval row;
        row.name = c.interval;
        row.queue = c.queue;
        row.calls = 100;
        tavik::planning::StaffedInterval s;
        s.period = 1800;
        s.figures.count = 10;
        s.figures.scheduled = 12;
        s.figures.serviceLevel = 0.8;
        s.figures.asa = 20;
        tavik::planning::DayTotals totals(true);
        totals.Add(row, s);
        EXPECT_EQ(
            layout.Tail(totals),
            std::string("\ntotals,calls,FTE hours,peak agents,peak interval,service "
                        "level,ASA (s),true service level,true ASA (s),intervals below target\n") +
                c.csv)
            << c.queue;
    }
}

} // namespace

// A double's traffic text is the extended value's: four decimals rounded half
// up from 18 significant digits. The quick path must hand the near ties over.
TEST(CliFigures, ErlangsOfADoubleRoundAsTheExtendedValue) {
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {0.0, "0.0000"},
        {-0.0, "0.0000"},
        {0.03125, "0.0313"},                // an exact tie goes up
        {9.99995, "10.0000"},               // just above a tie, with a carry
        {99999.99995, "99999.9999"},        // the double is just below the tie
        {5.0000000000000002e-05, "0.0001"}, // the 18 digits end in a tie
        {4.9999900000000002e-05, "0.0000"},
        {1.00004999, "1.0000"},
        {123.456789, "123.4568"},
        {1e-300, "0.0000"},
        {2.5e9, "2500000000.0000"}, // past the quick path's range
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Erlangs(c.value), c.text) << c.value;
    }
}

namespace {

// The day's text columns: each as wide as its header or its widest cell, the
// traffic's width set by the busiest row, and the figures after it narrower.
TEST(CliDayText, ColumnsAsWideAsTheirWidestCell) {
    using tavik::planning::Interval;
    Interval quiet, busy;
    quiet.name = "08:00";
    quiet.calls = 12;
    quiet.hold = 180;
    busy.name = "Monday 09:00";
    busy.calls = 123456;
    busy.hold = 240.5;
    BatchShape shape;
    shape.Widen(quiet, 1800);
    shape.Widen(busy, 1800);
    const BatchLayout layout(shape, BatchLayout::Text);
    tavik::planning::StaffedInterval s;
    s.period = 1800;
    s.traffic = 16493.7;
    s.fractional = 16512.25;
    s.figures.count = 16513;
    s.figures.scheduled = 23590;
    s.figures.serviceLevel = 0.8;
    s.figures.asa = 12.5;
    s.figures.occupancy = 0.99;
    std::string got = layout.Head(1800);
    got += layout.Row(busy, s, true);
    EXPECT_EQ(got, "period 1800 s\n"
                   "    interval   calls   hold     traffic   fractional  agents  scheduled   FTE "
                   "hours  service level   ASA (s)  occupancy  true P(wait)  true ASA (s)  "
                   "true occupancy  queue at end\n"
                   "Monday 09:00  123456  240.5  16493.7000   16512.2500   16513      23590    "
                   "11795.00            0.8     12.50       0.99             -             -  "
                   "             -             -\n");
}

} // namespace
