// What the file readers take besides CSV, and how their messages echo
// input: tab-separated pastes, UTF-16 "Unicode text", control bytes shown
// escaped, and a file too large refused from its size.
#include "tavik/planning/batch_reader.h"
#include "tavik/planning/input_file.h"
#include "tavik/planning/interval_reader.h"
#include "tavik/planning/text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace {

using namespace tavik::planning;
using Lines = std::vector<std::string>;

// Each row as "LINE NAME CALLS HOLD", then each problem.
Lines Intervals(const std::string& bytes) {
    // Rows come first in read order, then the reader's problems, so one vector comparison checks
    // both.
    std::istringstream in(bytes);
    Lines problems, lines;
    for (const Interval& r : ReadIntervals(in, "f.csv", problems, {})) {
        std::ostringstream t;
        t << r.line << ' ' << r.name << ' ' << r.calls << ' ' << r.hold;
        lines.push_back(t.str());
    }
    lines.insert(lines.end(), problems.begin(), problems.end());
    return lines;
}

// Each row as "LINE TRAFFIC LOSS", then each problem.
Lines Batch(const std::string& bytes) {
    // Next fills row until it returns false, and the problems are read only after the stream is
    // drained. A missing traffic or loss shows as -1 through value_or.
    std::istringstream in(bytes);
    BatchReader reader(in, "b.csv", BatchCommand::Channels, {});
    Lines lines;
    BatchRow row;
    while (reader.Next(row)) {
        std::ostringstream t;
        t << row.line << ' ' << ValueAt(row.values, Field::Traffic).value_or(-1) << ' '
          << ValueAt(row.values, Field::Loss).value_or(-1);
        lines.push_back(t.str());
    }
    const Lines problems = reader.Problems();
    lines.insert(lines.end(), problems.begin(), problems.end());
    return lines;
}

// A literal's bytes, NULs and all.
template <std::size_t N> std::string Bytes(const char (&text)[N]) {
    // Building from pointer and length keeps embedded NULs that a plain C-string constructor would
    // stop at. N - 1 drops the literal's own terminating NUL.
    return std::string(text, N - 1);
}

// Each case lists the rows and problems expected. The tab-separated and UTF-16 inputs read to the
// same row as the comma-separated one, and a blank tab cell is reported as a missing column on its
// line.
TEST(PlanningReaders, TabsAndUtf16AreRead) {
    const struct {
        const char* what;
        std::string bytes;
        Lines intervals;
    } cases[] = {
        {"a spreadsheet's paste: tabs",
         "interval\tcalls\thold\n08:00\t100\t180\n08:30\t\t180\n",
         {"2 08:00 100 180", "f.csv:3: column calls: missing"}},
        {"tabs, quoted and padded",
         "\"interval\" \t calls\t hold \r\n\"08:00\"\t100\t 180\r\n",
         {"2 08:00 100 180"}},
        {"tabs beside commas stay blanks",
         "interval,\tcalls,\thold\n08:00,\t100,\t180\n",
         {"2 08:00 100 180"}},
        {"UTF-16 LE, tabs and CR LF (\"Unicode text\")",
         Bytes("\xFF\xFEi\0n\0t\0e\0r\0v\0a\0l\0\t\0c\0a\0l\0l\0s\0\t\0h\0o\0l\0d\0\r\0\n\0"
               "0\0008\0:\0000\0000\0\t\0001\0000\0000\0\t\0001\0008\0000\0\r\0\n\0"),
         {"2 08:00 100 180"}},
        {"UTF-16 BE with commas and a name past the BMP and in Chinese",
         Bytes("\xFE\xFF\0i\0n\0t\0e\0r\0v\0a\0l\0,\0c\0a\0l\0l\0s\0,\0h\0o\0l\0d\0\n"
               "\xD8\x3D\xDE\x00\x4F\x60\0,\0005\0,\0009\0000\0\n"),
         {"2 \xF0\x9F\x98\x80\xE4\xBD\xA0 5 90"}},
        {"UTF-16 LE, a lone surrogate and an odd last byte",
         Bytes("\xFF\xFEi\0n\0t\0e\0r\0v\0a\0l\0,\0c\0a\0l\0l\0s\0,\0h\0o\0l\0d\0\n\0"
               "\x00\xD8x\0,\0001\0,\0002\0\n\0z"),
         {"2 \xEF\xBF\xBDx 1 2", "f.csv:3: column calls: missing"}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Intervals(c.bytes), c.intervals) << c.what;
    }
    // The batch reader takes tab-separated and UTF-16 LE input the same way the interval reader
    // does.
    EXPECT_EQ(Batch("traffic\tloss\n10\t0.01\n"), (Lines{"2 10 0.01"}));
    EXPECT_EQ(Batch(Bytes("\xFF\xFEt\0r\0a\0f\0f\0i\0c\0\t\0l\0o\0s\0s\0\n\0"
                          "1\0000\0\t\0000\0.\0000\0001\0\n\0")),
              (Lines{"2 10 0.01"}));
    // One byte that only begins like a mark is the first cell's.
    EXPECT_EQ(Batch("\xFFtraffic,loss\n10,0.01\n"),
              (Lines{"b.csv:1: column '\xEF\xBF\xBDtraffic': not an input of channels (traffic, "
                     "users, per-user, calls, hold, period, ccs, loss, retry, sources)"}));
}

// Valid UTF-8, including multibyte text, passes unchanged. Control bytes (C0, DEL and C1 such as
// U+0085) and bytes that are not valid UTF-8 are each shown as \xHH in uppercase hex.
TEST(PlanningReaders, MessagesEchoInputEscaped) {
    const struct {
        std::string bytes, shown;
    } cases[] = {
        {"plain", "plain"},
        {"\xE4\xBD\xA0\xE5\xA5\xBD", "\xE4\xBD\xA0\xE5\xA5\xBD"},
        {Bytes("a\0b"), "a\\x00b"},
        {"line\nbreak\r\t", "line\\x0Abreak\\x0D\\x09"},
        {"\x1B[31mred\x7F", "\\x1B[31mred\\x7F"},
        {"\xC2\x85next line", "\\xC2\\x85next line"}, // U+0085, a C1 control
        {"\xFF\xFE\xC3", "\\xFF\\xFE\\xC3"},          // no UTF-8
        {"\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Printable(c.bytes), c.shown);
    }
    // A NUL in a cell no longer cuts the message before its reason.
    EXPECT_EQ(Intervals(Bytes("interval,calls,hold\n08:00,1\0x,180\n")),
              (Lines{"f.csv:2: column calls: '1\\x00x' is not a valid floating point value"}));
}

TEST(PlanningReaders, AFileTooLargeIsRefusedFromItsSize) {
    // mkdtemp replaces the XXXXXX with a unique name, giving the test its own directory.
    char dir[] = "/tmp/tavik_readers_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string path = std::string(dir) + "/big.csv";
    // The temporary ofstream is closed at the end of the statement, so the 11 bytes are on disk
    // before InputFile opens the file.
    std::ofstream(path) << "traffic\n10\n"; // 11 bytes
    try {
        // A limit of 10 is one byte short. The FileError carries the limit and a message built
        // from the path.
        InputFile file(path, 10);
        ADD_FAILURE() << "opened a file above its limit";
    } catch (const FileError& e) {
        EXPECT_EQ(e.limit, 10u);
        EXPECT_EQ(std::string(e.what()), path + ": larger than 10 bytes");
    }
    // A limit equal to the file's size is accepted.
    InputFile fits(path, 11);
    EXPECT_TRUE(fits.regular());
    ::unlink(path.c_str());
    ::rmdir(dir);
}

} // namespace
