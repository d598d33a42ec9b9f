// erlangb's command line as core reads it: options given twice, numbers in
// the one grammar, and the rules of a question worded for options.
#include "erlangb.h"
#include "options.h"
#include "question_options.h"

#include <gtest/gtest.h>

#include <new>
#include <sstream>
#include <streambuf>

namespace {

using namespace erlangb;
namespace planning = tavik::planning;

Options Parse(const std::string& command, const std::vector<std::string>& accepted,
              std::vector<std::string> args) {
    args.insert(args.begin(), command);
    return Options(command, accepted, args, ErlangBLimits{});
}

std::string Refusal(const std::function<void()>& f) {
    try {
        f();
    } catch (const UsageError& e) {
        return e.what();
    }
    return "(taken)";
}

TEST(CliOptions, AnOptionGivenTwiceIsRefused) {
    const std::vector<std::string> accepted = {"--traffic", "--loss", "--parcel+", "--json!"};
    EXPECT_EQ(Refusal([&] {
                  Parse("channels", accepted, {"--traffic", "1", "--traffic", "2"});
              }),
              "--traffic: given twice");
    EXPECT_EQ(Refusal([&] {
                  Parse("channels", accepted, {"--loss=0.1", "--loss", "0.2"});
              }),
              "--loss: given twice");
    // A repeatable option takes every value, in order.
    const Options o = Parse("overflow", accepted, {"--parcel", "1:2", "--parcel=3:4"});
    EXPECT_EQ(o.all("--parcel"), (std::vector<std::string>{"1:2", "3:4"}));
    EXPECT_EQ(Refusal([&] { Parse("channels", accepted, {"--json=1"}); }),
              "--json: takes no value");
}

// Each rule a question breaks, worded for the options it names.
TEST(CliOptions, TheRulesOfAQuestionNameTheirOptions) {
    const struct {
        planning::BatchCommand command;
        std::vector<std::string> args;
        const char* refusal;
    } cases[] = {
        {planning::BatchCommand::Channels,
         {"--loss", "0.1"},
         "missing the traffic: --traffic, --users with --per-user, --calls or --ccs"},
        {planning::BatchCommand::Channels,
         {"--traffic", "1", "--ccs", "4"},
         "give one traffic: --traffic, --users with --per-user, --calls or --ccs"},
        {planning::BatchCommand::Channels, {"--calls", "300"}, "--calls: needs --hold beside it"},
        {planning::BatchCommand::Channels,
         {"--traffic", "10", "--retry", "0.5", "--sources", "9"},
         "--sources: not with --retry: give one"},
        {planning::BatchCommand::Blocking, {"--traffic", "10"}, "missing --channels"},
        {planning::BatchCommand::Agents,
         {"--traffic", "10", "--hold", "180"},
         "agents needs a target: --service-level L (with --answer-time W), --asa Q, "
         "--max-occupancy O or, with --patience, --max-abandon B"},
        {planning::BatchCommand::Agents,
         {"--traffic", "10", "--hold", "180", "--service-level", "0.8"},
         "--service-level: needs --answer-time beside it"},
        {planning::BatchCommand::Agents,
         {"--traffic", "10", "--hold", "180", "--asa", "20", "--max-abandon", "0.1"},
         "--max-abandon: only with --patience, for callers who hang up"},
        {planning::BatchCommand::Queue,
         {"--agents", "12", "--traffic", "10", "--hold", "180"},
         "missing --answer-time"},
        {planning::BatchCommand::Channels,
         {"--traffic", "-1"},
         "--traffic: the traffic must be positive"},
        {planning::BatchCommand::Channels,
         {"--traffic", "1e309"},
         "--traffic: '1e309' is too large"},
        {planning::BatchCommand::Blocking,
         {"--channels", "0x0F", "--traffic", "ten"},
         "--traffic: 'ten' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.refusal);
        std::vector<std::string> accepted;
        for (planning::Field f : planning::FieldsOf(c.command)) {
            accepted.push_back(planning::OptionName(f));
        }
        const Options o = Parse(planning::CommandName(c.command), accepted, c.args);
        EXPECT_EQ(Refusal([&] { OptionQuestion(c.command, o); }), c.refusal);
    }
}

// Without an answer time a queue has no service level to give, in the
// answer and in every row around it, answered or not.
TEST(CliOptions, NoAnswerTimeNoServiceLevel) {
    const Options o =
        Parse("agents", {"--traffic", "--hold", "--asa", "--patience"},
              {"--traffic", "10", "--hold", "180", "--asa", "20", "--patience", "300"});
    planning::BatchQuestion q = OptionQuestion(planning::BatchCommand::Agents, o);
    q.question.around = 1;
    const planning::BatchAnswer a = OptionAnswer(q);
    EXPECT_EQ(a.answer.at.count, 11);
    EXPECT_TRUE(tavik::planner::isnan(a.answer.at.serviceLevel));
    EXPECT_TRUE(tavik::planner::isnan(a.answer.at.serviceLevelAnswered));
    ASSERT_EQ(a.answer.rows.size(), 3u);
    for (const planning::Figures& f : a.answer.rows) {
        EXPECT_TRUE(tavik::planner::isnan(f.serviceLevel)) << f.count;
        EXPECT_TRUE(tavik::planner::isnan(f.serviceLevelAnswered)) << f.count;
        EXPECT_FALSE(tavik::planner::isnan(f.asa)) << f.count;
    }
}

} // namespace

namespace {

// Output whose every write fails for want of memory, as copying a large
// held answer may.
class NoRoom : public std::streambuf {
protected:
    std::streamsize xsputn(const char*, std::streamsize) override { throw std::bad_alloc(); }
    int_type overflow(int_type) override { throw std::bad_alloc(); }
};

// The held answer goes out inside the command's failure handling: no
// memory for it is status 1 with its message, never an escaping exception.
TEST(CliRun, NoMemoryForTheHeldAnswerIsAFailure) {
    NoRoom sink;
    std::ostream out(&sink);
    out.exceptions(std::ios::badbit);
    std::ostringstream err;
    int status = -1;
    EXPECT_NO_THROW(status = RunErlangB({"channels", "--traffic", "10"}, out, err));
    EXPECT_EQ(status, 1);
    EXPECT_EQ(err.str(), "erlangb: out of memory\n");
}

} // namespace
