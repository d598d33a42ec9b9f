// erlangb's writers on text cells from the user's files: whatever the bytes,
// the JSON is written and is valid UTF-8.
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

} // namespace
