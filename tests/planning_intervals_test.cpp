// Interval files as spreadsheets write them: the names' character sets.
#include "tavik/planning/text.h"

#include <gtest/gtest.h>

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

} // namespace
