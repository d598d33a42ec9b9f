// The text helpers of files and their outputs: names read in the memo's
// character sets, cells quoted for messages and for CSV, and the shortest
// text of a double.
#include "tavik/planning/text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace tavik::planning;

// Run in the C locale, so the second reading is GB18030.
TEST(PlanningText, NamesAreReadAsTheMemoReadsFiles) {
    const struct {
        const char* bytes;
        const char* utf8;
    } cases[] = {
        {"08:00", "08:00"},
        {"Z\xC3\xBCrich", "Z\xC3\xBCrich"},               // UTF-8 as it is
        {"\xC4\xE3\xBA\xC3", "\xE4\xBD\xA0\xE5\xA5\xBD"}, // GBK: ni hao
        {"\xFF"
         "08:00",
         "\xEF\xBF\xBD"
         "08:00"},                                  // in no set: U+FFFD
        {"a\x80\xFF", "a\xEF\xBF\xBD\xEF\xBF\xBD"}, // in no set either
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ToUtf8(c.bytes), c.utf8) << c.bytes;
        EXPECT_TRUE(IsUtf8(ToUtf8(c.bytes)));
    }
    EXPECT_FALSE(IsUtf8("\xED\xA0\x80")); // a surrogate
}

TEST(PlanningText, ACellIsQuotedToFortyCharacters) {
    EXPECT_EQ(QuotedCell("many"), "'many'");
    EXPECT_EQ(QuotedCell(std::string(40, 'x')), "'" + std::string(40, 'x') + "'");
    EXPECT_EQ(QuotedCell(std::string(5000000, 'x')), "'" + std::string(40, 'x') + "…'");
    EXPECT_EQ(QuotedCell("\xC3\xBC\xC3\xBC\xC3\xBC", 2), "'\xC3\xBC\xC3\xBC…'");
}

// Plain decimals up to below 10^16, where a double's digits end; an
// exponent from there, and below 10^-5.
TEST(PlanningText, TheShortestTextOfADouble) {
    const struct {
        double value;
        const char* shortest; // as to_chars writes it
        const char* plain;
    } cases[] = {
        {0, "0", "0"},
        {123.25, "123.25", "123.25"},
        {-0.0025, "-0.0025", "-0.0025"},
        {1e-5, "1e-05", "0.00001"},
        {1.5e-5, "1.5e-05", "0.000015"},
        {9.5e-6, "9.5e-06", "9.5e-06"},
        {1e11, "1e+11", "100000000000"},
        {1e15, "1e+15", "1000000000000000"},
        {9999999999999998, "9999999999999998", "9999999999999998"},
        {1e16, "1e+16", "1e+16"},
        {1.5e16, "1.5e+16", "1.5e+16"},
        {-2e16, "-2e+16", "-2e+16"},
        {1e17, "1e+17", "1e+17"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ShortestText(c.value), c.shortest);
        EXPECT_EQ(ShortestDouble(c.value), c.plain) << c.shortest;
    }
    EXPECT_EQ(PowerOfTen(1e7), "10^7");
    EXPECT_EQ(PowerOfTen(1e12), "10^12");
}

// Quoted where a reader would split or end the cell: a comma, a quote, a
// line feed, and a carriage return on its own.
TEST(PlanningText, ACsvCellIsQuotedWhereItMustBe) {
    const struct {
        std::string cell, csv;
    } cases[] = {
        {"", ""},
        {"all queues", "all queues"},
        {"north, east", "\"north, east\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"a\nb", "\"a\nb\""},
        {"a\rb", "\"a\rb\""},
        {"a\r\nb", "\"a\r\nb\""},
        {"a;b\tc", "a;b\tc"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(CsvCell(c.cell), c.csv) << c.cell;
    }
}

} // namespace
