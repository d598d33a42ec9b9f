// Interval files as spreadsheets write them: each format the reader takes,
// each fault it reports, the cap on the faults shown and the file's own
// errors.
#include "tavik/planning/input_file.h"
#include "tavik/planning/interval_reader.h"
#include "tavik/planning/intervals.h"
#include "tavik/planning/text.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <sstream>

namespace {

using namespace tavik::planning;

std::string Opt(const std::optional<double>& v) {
    std::ostringstream t;
    if (v) {
        t << *v;
    } else {
        t << '-';
    }
    return t.str();
}

// A row as one line: line, name, queue, calls, hold, patience, minutes,
// open, then the row's service level, answer time and ASA.
std::string Render(const Interval& r) {
    std::ostringstream t;
    // A NaN patience means the row has none and prints "-"; otherwise int() truncates it, so only
    // whole seconds appear in the text. The expected texts below show m=0 wherever the file has no
    // interval_minutes column or the cell is empty.
    t << r.line << ' ' << r.name << " q=" << r.queue << ' ' << r.calls << ' ' << r.hold
      << " p=" << (std::isnan(r.patience) ? std::string("-") : std::to_string(int(r.patience)))
      << " m=" << r.minutes << (r.open ? " open" : " closed") << " sl=" << Opt(r.serviceLevel)
      << " at=" << Opt(r.answerTime) << " asa=" << Opt(r.asa);
    return t.str();
}

// Each case passes a fresh problems vector: ReadIntervals appends every fault to it, and the
// returned rows hold only the intervals it accepted, rendered one per string.
std::vector<std::string> Read(const std::string& text, std::vector<std::string>& problems,
                              const IntervalDefaults& defaults = {}) {
    std::istringstream in(text);
    std::vector<std::string> rows;
    for (const Interval& r : ReadIntervals(in, "f.csv", problems, defaults)) {
        rows.push_back(Render(r));
    }
    return rows;
}

using Rows = std::vector<std::string>;

TEST(PlanningIntervalReader, EachFormatASpreadsheetWrites) {
    const struct {
        const char* format;
        std::string text;
        Rows rows;
    } cases[] = {
        {"LF",
         "interval,calls,hold\n08:00,100,180\n",
         {"2 08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-"}},
        {"CR LF and a last row without a line end",
         "interval,calls,hold\r\n08:00,100,180\r\n08:30,0,180",
         {"2 08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-",
          "3 08:30 q= 0 180 p=- m=0 open sl=- at=- asa=-"}},
        {"CR only",
         "interval,calls,hold\r08:00,100,180\r08:30,5,90\r",
         {"2 08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-",
          "3 08:30 q= 5 90 p=- m=0 open sl=- at=- asa=-"}},
        {"byte order mark",
         "\xEF\xBB\xBFinterval,calls,hold\n08:00,100,180\n",
         {"2 08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-"}},
        {"aliases in any case, columns in any order",
         "AHT,Volume,Start,Notes\n180,100,08:00,x\n",
         {"2 08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-"}},
        {"aliases with a space",
         "Time,Offered,Handle Time\n08:00,100,180\n",
         {"2 08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-"}},
        {"semicolons and decimal commas",
         "interval;calls;hold\n08:00;100,5;180,25\n",
         {"2 08:00 q= 100.5 180.25 p=- m=0 open sl=- at=- asa=-"}},
        {"RFC 4180 quoting, a line break in a cell",
         "\"interval\",\"calls\",\"hold\"\n\"Mon, "
         "\"\"early\"\"\n08:00\",\"100\",180\n08:30,1,180\n",
         {"2 Mon, \"early\"\n08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-",
          "4 08:30 q= 1 180 p=- m=0 open sl=- at=- asa=-"}},
        {"comments, blank lines and empty rows",
         "# day plan\ninterval,calls,hold\n\n# lunch\n,,\n 08:00 , 100 ,180\n",
         {"6 08:00 q= 100 180 p=- m=0 open sl=- at=- asa=-"}},
        {"every optional column",
         "interval,queue,interval_minutes,calls,hold,patience,open,service_level,answer_time,asa\n"
         "08:00,Sales,15,100,180,300,1,0.9,15,10\n08:15,Sales,,0,180,,0,,,\n",
         {"2 08:00 q=Sales 100 180 p=300 m=15 open sl=0.9 at=15 asa=10",
          "3 08:15 q=Sales 0 180 p=- m=0 closed sl=- at=- asa=-"}},
    };
    // Every format must read without a single problem, not just give the right rows.
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(Read(c.text, problems), c.rows) << c.format;
        EXPECT_EQ(problems, Rows{}) << c.format;
    }
}

// Each case must give no rows and exactly one problem text. noTarget turns off the batch's other
// target, so a row with an empty service_level cell has none. noAnswerTime gives the batch a
// service level without an answer time. In the 1e12 case, 1e12 calls of 180 s in 1800 s are 1e12 ×
// 180 / 1800 = 1e11 erlangs. A byte that is not valid text is shown replaced, not raw. A
// 5,000,000-digit cell is quoted as its first 40 characters and an ellipsis.
TEST(PlanningIntervalReader, EachFaultNamesItsLineAndColumn) {
    IntervalDefaults noTarget;
    noTarget.otherTarget = false;
    IntervalDefaults noAnswerTime;
    noAnswerTime.serviceLevel = true;
    noAnswerTime.answerTime = false;
    const std::string h = "interval,calls,hold\n";
    const struct {
        std::string text;
        std::string problem;
        IntervalDefaults defaults;
    } cases[] = {
        {"", "f.csv: no header row", {}},
        {"# nothing but a comment\n", "f.csv: no header row", {}},
        {"interval,volume\n08:00,1\n",
         "f.csv:1: column hold: not in the header (read as hold, aht or handle_time)",
         {}},
        {"interval,calls,volume,hold\n",
         "f.csv:1: column calls: 'volume' names the column a second time",
         {}},
        {h + "08:00,many,180\n",
         "f.csv:2: column calls: 'many' is not a valid floating point value",
         {}},
        {h + "08:00,0x10,180\n",
         "f.csv:2: column calls: '0x10' is not a valid floating point value",
         {}},
        {h + "08:00,-1,180\n", "f.csv:2: column calls: '-1' is not a count from 0 to 10^12", {}},
        {h + "08:00,\"100,5\",180\n",
         "f.csv:2: column calls: '100,5' is not a valid floating point value",
         {}},
        {h + "08:00,\xFF,180\n",
         "f.csv:2: column calls: '\xEF\xBF\xBD' is not a valid floating point value",
         {}},
        {h + "08:00,1e12,180\n",
         "f.csv:2: column calls: '1e12' calls of 180 s in 1800 s are 1e+11 erlangs, more than the "
         "10^8 a queue takes",
         {}},
        {h + "08:00,100,0\n",
         "f.csv:2: column hold: '0' is not a time above 0 and up to 10^7 seconds",
         {}},
        {h + "08:00,100\n", "f.csv:2: column hold: missing", {}},
        {h + ",100,180\n", "f.csv:2: column interval: missing", {}},
        {h + "08:00,1,5,180\n",
         "f.csv:2: column hold: 4 cells for a header of 3 (a decimal comma needs ';' between "
         "cells)",
         {}},
        {h + "08:00,\"100,180\n",
         "f.csv:2: column calls: a quote is not closed by the end of the file",
         {}},
        {"interval,calls,hold,interval_minutes\n08:00,100,180,20\n",
         "f.csv:2: column interval_minutes: '20' is not 15, 30 or 60 minutes",
         {}},
        {"interval,calls,hold,open\n08:00,100,180,yes\n",
         "f.csv:2: column open: 'yes' is not a valid floating point value",
         {}},
        {"interval,calls,hold,open\n08:00,100,180,2\n",
         "f.csv:2: column open: '2' is not 0 (closed) or 1 (open)",
         {}},
        {"interval,calls,hold,patience\n08:00,100,180,-1\n",
         "f.csv:2: column patience: '-1' is not a time above 0 and up to 10^7 seconds",
         {}},
        {"interval,calls,hold,service_level\n08:00,100,180,1\n",
         "f.csv:2: column service_level: '1' is not a share between 0 and 1",
         {}},
        {"interval,calls,hold,answer_time\n08:00,100,180,-1\n",
         "f.csv:2: column answer_time: '-1' is not a time from 0 to 10^7 seconds",
         {}},
        {"interval,calls,hold,asa\n08:00,100,180,0\n",
         "f.csv:2: column asa: '0' is not a time above 0 and up to 10^7 seconds",
         {}},
        {"interval,calls,hold,service_level\n08:00,100,180,\n",
         "f.csv:2: column service_level: no target for the row: a cell service_level or asa, or a "
         "target for the batch",
         noTarget},
        {h + "08:00,100,180\n",
         "f.csv:2: column answer_time: a service-level target needs an answer time: a cell, or one "
         "for the batch",
         noAnswerTime},
        {h + "08:00," + std::string(5000000, '9') + "x,180\n",
         "f.csv:2: column calls: '" + std::string(40, '9') +
             "\u2026' is not a valid floating point value",
         {}},
    };
    // A faulty row is dropped whole: none of its cells reach the rows.
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        EXPECT_EQ(Read(c.text, problems, c.defaults), Rows{}) << c.problem;
        EXPECT_EQ(problems, Rows{c.problem});
    }
}

// A patience from 10^-4 to 10^10 handling times, of each row's own hold.
TEST(PlanningIntervalReader, APatienceWithinItsRatioOfTheHold) {
    // The bound is on patience divided by the row's own hold. 0.0099 / 100 = 9.9e-5 falls below
    // 1e-4, and 9500000 / 0.0009 ≈ 1.06e10 passes 1e10, so both are refused. 9000000 / 0.001 = 9e9
    // is taken.
    const std::string refused = "the patience must be from 0.0001 to 10000000000 handling times";
    const struct {
        const char* hold;
        const char* patience;
        bool taken;
    } cases[] = {
        {"100", "0.0101", true},      // 1.01e-4
        {"100", "0.05", true},        // 5e-4
        {"100", "0.5", true},         // 5e-3
        {"100", "0.0099", false},     // 9.9e-5
        {"0.001", "9000000", true},   // 9e9
        {"0.0009", "9500000", false}, // 1.06e10
    };
    // One row per case: a taken pair gives one row and no problem, a refused one no row and the
    // single patience message.
    for (const auto& c : cases) {
        std::vector<std::string> problems;
        const Rows rows = Read(std::string("interval,calls,hold,patience\n08:00,100,") + c.hold +
                                   "," + c.patience + "\n",
                               problems);
        EXPECT_EQ(rows.size(), c.taken ? 1u : 0u) << c.patience << " of " << c.hold;
        EXPECT_EQ(problems, c.taken ? Rows{} : Rows{"f.csv:2: column patience: " + refused})
            << c.patience << " of " << c.hold;
    }
}

// 25 bad rows among good ones: the first 20 faults, then the count of the
// rest; the good rows are still read.
TEST(PlanningIntervalReader, TwentyFaultsAreShown) {
    // Each pass adds a bad row on an even line (2, 4, …, 50) and a good row on the odd line after
    // it.
    std::string text = "interval,calls,hold\n";
    for (int i = 0; i < 25; ++i) {
        text += "08:00,bad,180\n08:30,1,180\n";
    }
    std::vector<std::string> problems;
    // All 25 good rows are still read, whatever the faults.
    EXPECT_EQ(Read(text, problems).size(), 25u);
    ASSERT_EQ(problems.size(), 21u);
    EXPECT_EQ(problems[0], "f.csv:2: column calls: 'bad' is not a valid floating point value");
    EXPECT_EQ(problems[19], "f.csv:40: column calls: 'bad' is not a valid floating point value");
    // The one last entry counts the five bad rows left unshown rather than listing them.
    EXPECT_EQ(problems[20], "\u2026 and 5 more rows");
}

// The whole stream is read before Check, so a failure during the read, not only at opening, is
// turned into a FileError. Success reports the byte count, failure the error's message, and the
// tests compare those strings.
std::string ReadError(const std::string& path) {
    try {
        InputFile file(path);
        std::string all((std::istreambuf_iterator<char>(file.stream())), {});
        file.Check();
        return "read " + std::to_string(all.size()) + " bytes";
    } catch (const FileError& e) {
        return e.what();
    }
}

// mkdtemp rewrites the XXXXXX in place, which is why the template is a writable char array and not
// a string literal. The expected texts are the path followed by the system's error string.
TEST(PlanningInputFile, ErrorsGiveTheSystemsReason) {
    char dir[] = "/tmp/tavik_input_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    const std::string missing = std::string(dir) + "/none.csv";
    EXPECT_EQ(ReadError(missing), missing + ": No such file or directory");
    EXPECT_EQ(ReadError(dir), std::string(dir) + ": Is a directory");
    ::rmdir(dir);
}

// As a user without the right: root may read any file, so root's test runs
// in a child as nobody (uid 65534).
TEST(PlanningInputFile, APermissionDenied) {
    // mkdtemp creates the directory with mode 0700. It is opened to 0755 so that uid 65534 can
    // reach the file inside, while the file's own mode 0 refuses the read.
    char dir[] = "/tmp/tavik_input_XXXXXX";
    ASSERT_NE(::mkdtemp(dir), nullptr);
    ::chmod(dir, 0755);
    const std::string path = std::string(dir) + "/closed.csv";
    std::ofstream(path) << "interval,calls,hold\n";
    ::chmod(path.c_str(), 0);
    const std::string want = path + ": Permission denied";
    std::string got;
    // A process that is not root is refused by the mode bits directly. Root ignores them, so the
    // read must happen in a child that has given up root.
    if (::geteuid() != 0) {
        got = ReadError(path);
    } else {
        int out[2];
        ASSERT_EQ(::pipe(out), 0);
        const pid_t child = ::fork();
        // The group is dropped before the user: once setuid succeeds the process no longer has the
        // privilege to call setgid. _exit skips the atexit handlers and static destructors the
        // child shares with the test runner.
        if (child == 0) {
            ::close(out[0]);
            const std::string said =
                ::setgid(65534) == 0 && ::setuid(65534) == 0 ? ReadError(path) : "no setuid";
            const bool written =
                ::write(out[1], said.data(), said.size()) == static_cast<ssize_t>(said.size());
            ::_exit(written ? 0 : 1);
        }
        ::close(out[1]);
        char buf[4096];
        ssize_t n = 0;
        // The loop stops at end of file (0) or on an error (-1), and keeps whatever text arrived
        // before that.
        while ((n = ::read(out[0], buf, sizeof buf)) > 0) {
            got.append(buf, static_cast<std::size_t>(n));
        }
        ::close(out[0]);
        // waitpid reaps the child, so it does not linger as a zombie. Its exit status is not
        // checked; the text it sent is what the test compares.
        int status = 0;
        ::waitpid(child, &status, 0);
    }
    ::unlink(path.c_str());
    ::rmdir(dir);
    // "no setuid" is the child's own signal that it could not switch users. The environment then
    // cannot run this test, so it is skipped rather than failed.
    if (got == "no setuid") {
        GTEST_SKIP() << "cannot act as uid 65534";
    }
    EXPECT_EQ(got, want);
}

} // namespace

namespace {

// The real agents at which the binding target is met exactly, against the
// 50-digit references of tests/reference/fractional_reference.py.
TEST(PlanningFractionalAgents, MatchTheReference) {
    // TAVIK_FRACTIONAL_REFERENCE is a path the build defines. Each line after the header holds
    // eight whitespace-separated cells, with "-" standing for an unset target.
    std::ifstream tsv(TAVIK_FRACTIONAL_REFERENCE);
    ASSERT_TRUE(tsv) << TAVIK_FRACTIONAL_REFERENCE;
    std::string line;
    std::getline(tsv, line); // the header
    int cases = 0;
    // Maps "-" to no target; any other cell must parse as a number, or stod throws.
    const auto target = [](const std::string& cell) {
        return cell == "-" ? std::nullopt : std::optional<double>(std::stod(cell));
    };
    while (std::getline(tsv, line)) {
        std::istringstream row(line);
        std::string traffic, hold, answer, level, asa, occupancy, agents, fractional;
        // operator>> splits on any whitespace, so the tab-separated cells land in column order. A
        // short line would leave later strings empty, and stod would throw on them.
        row >> traffic >> hold >> answer >> level >> asa >> occupancy >> agents >> fractional;
        Question q;
        q.model = Model::ErlangC;
        q.handlingTime = std::stod(hold);
        q.answerTime = std::stod(answer);
        q.serviceLevel = target(level);
        q.asa = target(asa);
        q.maxOccupancy = target(occupancy);
        q.traffic.erlangs = std::stod(traffic);
        // The solver's integer count must equal the reference exactly. The fractional agents are
        // then checked at that same count, to a relative 1e-13 of the reference value.
        const Answer a = Solve(q);
        EXPECT_EQ(a.value, std::stod(agents)) << line;
        // The root is polished within its last bracket: good to a few units
        // in the last place, far inside the bracket's own width.
        const double want = std::stod(fractional);
        EXPECT_NEAR(FractionalAgents(q, q.traffic.erlangs, a.value), want, 1e-13 * want) << line;
        ++cases;
    }
    // The fixed count of seven makes a missing or cut-short reference file fail the test instead
    // of passing on fewer cases.
    EXPECT_EQ(cases, 7);
}

} // namespace
