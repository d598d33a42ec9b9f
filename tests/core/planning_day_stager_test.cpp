// The day stager: a stream that gives its bytes only once, the policy for a
// row no count can staff, the limits, the day's question rules, and the
// day's CSV and figure texts written out in full.
#include "tavik/planning/day_plan.h"
#include "tavik/planning/day_stager.h"
#include "tavik/planning/input_file.h"
#include "tavik/planning/text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <streambuf>
#include <string>
#include <vector>

namespace {

using namespace tavik::planning;
using tavik::planner::DomainError;
using tavik::planner::Rule;

// A pipe's stream: its bytes once, a few at a time, and no way back.
class OnceBuffer : public std::streambuf {
public:
    explicit OnceBuffer(std::string text) : text_(std::move(text)) {}

protected:
    int_type underflow() override {
        if (at_ >= text_.size()) {
            return traits_type::eof();
        }
        const std::size_t n = std::min<std::size_t>(7, text_.size() - at_);
        std::copy_n(text_.data() + at_, n, chunk_);
        at_ += n;
        setg(chunk_, chunk_, chunk_ + n);
        return traits_type::to_int_type(chunk_[0]);
    }
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return pos_type(off_type(-1));
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(off_type(-1)); }

private:
    std::string text_;
    std::size_t at_ = 0;
    char chunk_[7];
};

DayQuestion Level(double level = 0.8, double answer = 20) {
    DayQuestion q;
    q.serviceLevel = level;
    q.answerTime = answer;
    return q;
}

const char kTwoQueues[] = "queue,interval,calls,aht\n"
                          "A,09:00,100,180\n"
                          "A,09:30,0,180\n"
                          "B,09:00,50,240\n"
                          "B,09:30,80,240\n";

// erlangb agents --intervals --answer-time 20 --service-level 0.8
// --shrinkage 0.3 --csv gives these bytes for kTwoQueues.
const char kTwoQueuesCsv[] =
    "interval,queue,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,"
    "ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,"
    "queue at end\n"
    "09:00,A,100,180,10.0000,13.0372,14,20,10.00,0.88835,7.84,0.714286,"
    "0.923608,0.123867,5.10,0.639869,0.43\n"
    "09:30,A,0,180,0.0000,0.0000,0,0,0.00,1,0.00,0,0,1,-,-,10.42\n"
    "09:00,B,50,240,6.6667,9.3904,10,15,7.50,0.86776,12.57,0.666667,"
    "0.917473,0.112584,7.20,0.573687,0.33\n"
    "09:30,B,80,240,10.6667,13.9346,14,20,10.00,0.807089,18.34,0.761905,"
    "0.860387,0.191997,11.90,0.719905,0.75\n"
    "\n"
    "totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),"
    "true service level,true ASA (s),intervals below target\n"
    "A,100,10.00,14,09:00,0.88835,7.84,0.923608,5.10,0\n"
    "B,130,17.50,14,09:30,0.830424,16.12,0.882343,10.09,0\n"
    "all queues,230,27.50,24,09:00,0.855609,12.52,0.900285,7.92,0\n";

// Read from a stream that cannot be read again, every row is staffed and
// the CSV is erlangb's, byte for byte.
TEST(PlanningDayStager, ReadsAStreamOnce) {
    OnceBuffer buffer(kTwoQueues);
    std::istream pipe(&buffer);
    DayQuestion q = Level();
    q.shrinkage = 0.3;
    const auto plan = PlanDay(pipe, "day.csv", q);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->rows.size(), 4u);
    EXPECT_EQ(DayCsv(*plan), kTwoQueuesCsv);
    // The same text held by the caller gives the same plan.
    const auto held = PlanDay(std::string_view(kTwoQueues), "day.csv", q);
    ASSERT_TRUE(held);
    EXPECT_EQ(DayCsv(*held), kTwoQueuesCsv);
}

// The rows come in order, as they are staffed, with the totals of those
// staffed; the check told each good row first.
TEST(PlanningDayStager, HandsOverTheRowsInOrder) {
    std::string text = "interval,calls,hold\n";
    for (int i = 0; i < 2500; ++i) {
        text += std::to_string(i) + ",100,180\n";
    }
    OnceBuffer buffer(text);
    std::istream pipe(&buffer);
    DayStager stager(pipe, "big.csv", Level());
    std::size_t seen = 0;
    const DayCheck& check = stager.Check([&](const Interval&) { ++seen; });
    EXPECT_EQ(seen, 2500u);
    EXPECT_EQ(check.rows, 2500u);
    std::vector<int> lines;
    std::vector<std::size_t> told;
    ASSERT_TRUE(stager.Staff(
        [&](const Interval& row, const StaffedInterval& s, const RowFailure* failure) {
            EXPECT_EQ(failure, nullptr);
            EXPECT_EQ(s.figures.count, 14);
            lines.push_back(row.line);
        },
        [&](std::size_t done, std::size_t all) {
            EXPECT_EQ(all, 2500u);
            told.push_back(done);
            return true;
        }));
    ASSERT_EQ(lines.size(), 2500u);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        ASSERT_EQ(lines[i], static_cast<int>(i) + 2);
    }
    EXPECT_EQ(told, (std::vector<std::size_t>{0, 1024, 2048, 2500}));
    EXPECT_EQ(stager.totals().file.calls, 250000);
}

// A row no count can staff: kept without figures beside its reason, the
// rest staffed and totalled; or, asked for, the day fails at that row.
TEST(PlanningDayStager, ARowNoCountCanStaff) {
    const std::string text = "interval,calls,hold\n08:00,100,180\n08:30,999999990,180\n"
                             "09:00,50,180\n";
    const DayQuestion q = Level(0.99999, 1);
    const auto plan = PlanDay(std::string_view(text), "day.csv", q);
    ASSERT_TRUE(plan);
    ASSERT_EQ(plan->staffed.size(), 3u);
    EXPECT_EQ(plan->staffed[0].figures.count, 27);
    EXPECT_TRUE(std::isnan(plan->staffed[1].figures.count));
    EXPECT_EQ(plan->staffed[1].traffic, 99999999);
    EXPECT_EQ(plan->staffed[2].figures.count, 18);
    ASSERT_EQ(plan->failed, 1u);
    ASSERT_EQ(plan->failures.size(), 1u);
    EXPECT_EQ(plan->failures[0].line, 3);
    EXPECT_EQ(plan->failures[0].why,
              "the service-level target cannot be met with up to 100000000 agents");
    EXPECT_EQ(plan->totals.file.calls, 150);
    EXPECT_EQ(plan->totals.file.peak, 27);
    try {
        std::rethrow_exception(plan->failures[0].cause);
    } catch (const IntervalError& e) {
        EXPECT_EQ(e.line, 3);
    }
    DayRules rules;
    rules.onFailure = RowFailurePolicy::FailTheDay;
    try {
        PlanDay(std::string_view(text), "day.csv", q, {}, rules);
        ADD_FAILURE() << "the day was staffed";
    } catch (const IntervalError& e) {
        EXPECT_EQ(e.line, 3);
    }
}

// The limits: the bytes of any stream, counted as it is read, and the
// queues, refused at the row that passes them.
TEST(PlanningDayStager, Limits) {
    EXPECT_EQ(kDayMostBytes, std::size_t{256} << 20);
    EXPECT_EQ(kDayMostQueues, 1000u);
    const std::string text = "queue,interval,calls,hold\nA,1,1,1\nB,1,1,1\nC,1,1,1\n";
    DayRules rules;
    rules.mostBytes = text.size() - 1;
    OnceBuffer buffer(text);
    std::istream pipe(&buffer);
    try {
        PlanDay(pipe, "day.csv", Level(), {}, rules);
        ADD_FAILURE() << "past the byte limit";
    } catch (const FileError& e) {
        EXPECT_EQ(e.limit, text.size() - 1);
    }
    rules.mostBytes = text.size();
    EXPECT_TRUE(PlanDay(std::string_view(text), "day.csv", Level(), {}, rules));
    rules.mostQueues = 2;
    try {
        PlanDay(std::string_view(text), "day.csv", Level(), {}, rules);
        ADD_FAILURE() << "past the queue limit";
    } catch (const DayError& e) {
        EXPECT_EQ(e.rule, DayRule::TooManyQueues);
        EXPECT_EQ(e.line, 4);
        EXPECT_EQ(e.limit, 2u);
        EXPECT_STREQ(e.what(), "day.csv:4: column queue: more than 2 queues");
    }
}

// The day's question: a patience makes every row Erlang A; an abandonment
// target needs callers who hang up; a service level needs an answer time;
// staffing needs a target somewhere.
TEST(PlanningDayStager, TheQuestionsRules) {
    const std::string text = "interval,calls,hold\n08:00,100,180\n";
    DayQuestion q = Level();
    q.patience = 120;
    auto plan = PlanDay(std::string_view(text), "day.csv", q);
    ASSERT_TRUE(plan);
    EXPECT_TRUE(plan->shape.abandon);
    EXPECT_FALSE(std::isnan(static_cast<double>(plan->staffed[0].figures.abandon)));
    EXPECT_EQ(DayQuestionOf(Question{}).patience, std::nullopt); // Erlang C
    DayQuestion abandon;
    abandon.maxAbandon = 0.05;
    try {
        PlanDay(std::string_view(text), "day.csv", abandon);
        ADD_FAILURE() << "an abandonment target without a patience";
    } catch (const DayError& e) {
        EXPECT_EQ(e.rule, DayRule::AbandonNeedsPatience);
    }
    // A row's own patience is enough.
    EXPECT_TRUE(PlanDay(std::string_view("interval,calls,hold,patience\n08:00,100,180,90\n"),
                        "day.csv", abandon));
    DayQuestion noAnswer;
    noAnswer.serviceLevel = 0.8;
    try {
        CheckDayQuestion(noAnswer);
        ADD_FAILURE() << "a service level without an answer time";
    } catch (const DayError& e) {
        EXPECT_EQ(e.rule, DayRule::AnswerTimeNeeded);
    }
    try {
        PlanDay(std::string_view(text), "day.csv", DayQuestion{});
        ADD_FAILURE() << "no target";
    } catch (const DomainError& e) {
        EXPECT_EQ(e.rule(), Rule::TargetRequired);
    }
    DayQuestion shortPatience = Level();
    shortPatience.patience = -1;
    const auto refused = CheckDay(shortPatience, {});
    ASSERT_EQ(refused.size(), 1u);
    EXPECT_EQ(refused[0].input(), Input::Patience);
}

// Contacts at once give the CSV its factor column; the decimal mark is the
// caller's, and a cell holding it is quoted.
TEST(PlanningDayStager, CsvWithTheFactorAndADecimalComma) {
    DayQuestion q;
    q.answerTime = 60;
    q.serviceLevel = 0.8;
    q.concurrency.contacts = 2;
    // As erlangb writes the row of golden/cli/concurrency.csv with K = 2.
    const auto plan = PlanDay(std::string_view("interval,calls,hold\n08:30,100,600\n"), "c.csv", q);
    ASSERT_TRUE(plan);
    EXPECT_EQ(DayCsv(*plan),
              "interval,calls,hold,factor,traffic,fractional,agents,scheduled,"
              "FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),"
              "true ASA (s),true occupancy,queue at end\n"
              "08:30,100,600,1.7,19.6078,23.0331,24,24,12.00,0.878494,20.60,0.816993,"
              "0.962027,0.104668,6.12,0.652709,0.80\n"
              "\n"
              "totals,calls,FTE hours,peak agents,peak interval,service level,"
              "ASA (s),true service level,true ASA (s),intervals below target\n"
              "all,100,12.00,24,08:30,0.878494,20.60,0.962027,6.12,0\n");
    EXPECT_EQ(DayCsv(*plan, ','),
              "interval,calls,hold,factor,traffic,fractional,agents,scheduled,"
              "FTE hours,service level,ASA (s),occupancy,true service level,true P(wait),"
              "true ASA (s),true occupancy,queue at end\n"
              "08:30,100,600,\"1,7\",\"19,6078\",\"23,0331\",24,24,\"12,00\",\"0,878494\","
              "\"20,60\",\"0,816993\",\"0,962027\",\"0,104668\",\"6,12\",\"0,652709\","
              "\"0,80\"\n"
              "\n"
              "totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),"
              "true service level,true ASA (s),intervals below target\n"
              "all,100,\"12,00\",24,08:30,\"0,878494\",\"20,60\",\"0,962027\",\"6,12\",0\n");
}

// Each kind of figure as it is written.
TEST(PlanningDayStager, FigureTexts) {
    struct Case {
        double value;
        DayFigureKind kind;
        int precision;
        const char* text;
    };
    const Case cases[] = {
        {NAN, DayFigureKind::Probability, 6, "-"},
        {1e-5, DayFigureKind::Amount, 0, "0.00001"},
        {1e16, DayFigureKind::Amount, 0, "1e+16"},
        {240.5, DayFigureKind::Amount, 0, "240.5"},
        {27.77777777777778, DayFigureKind::Erlangs, 4, "27.7778"},
        {0.12345, DayFigureKind::Erlangs, 4, "0.1235"}, // a tie the long way rounds up
        {-0.0, DayFigureKind::Erlangs, 4, "0.0000"},
        {14, DayFigureKind::Count, 0, "14"},
        {14.5, DayFigureKind::Count, 0, "14.5"},
        {7.835, DayFigureKind::Fixed, 2, "7.83"},
        {0.9999939748141808, DayFigureKind::Probability, 6, "0.999994"},
        {1, DayFigureKind::Probability, 6, "1"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FigureText(c.value, c.kind, c.precision), c.text) << c.text;
    }
    EXPECT_EQ(CsvCell("a\rb"), "\"a\rb\"");
    EXPECT_EQ(CsvCell("say \"hi\""), "\"say \"\"hi\"\"\"");
    EXPECT_EQ(CsvCell("plain"), "plain");
}

} // namespace
