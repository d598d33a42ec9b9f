// The calculator's field rules and lookups on its in-memory state.
#include "tavik/calculator.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using tavik::Button;
using tavik::CalculatorState;
using tavik::Field;

// Every field the checks sweep over: the rules test and Play compare each of these five texts
// after a command, so a write to any field is caught.
const Field kAllFields[] = {Field::Loss, Field::PerUserTraffic, Field::Channels, Field::Users,
                            Field::Traffic};

// The defaults here are what Play expects of every field a scenario neither gives nor writes: loss
// and per-user texts filled, the rest empty, and both lookups off.
TEST(CalculatorState, FreshState) {
    const CalculatorState s;
    EXPECT_EQ(s.Text(Field::Loss), "0.05");
    EXPECT_EQ(s.Text(Field::PerUserTraffic), "0.02");
    EXPECT_EQ(s.Text(Field::Channels), "");
    EXPECT_EQ(s.Text(Field::Users), "");
    EXPECT_EQ(s.Text(Field::Traffic), "");
    EXPECT_FALSE(s.Enabled(Button::LookUpTraffic));
    EXPECT_FALSE(s.Enabled(Button::LookUpChannels));
}

// Entering a field empties the fields computed from it and turns on only the lookup that can
// compute the rest: traffic or users turn on the channel lookup, and channels turn on the traffic
// lookup.
TEST(EnterField, RulesTable) {
    // One row per rule: the field entered, the fields it must empty, and the two button states it
    // must leave.
    const struct {
        Field entered;
        std::vector<Field> cleared;
        bool calErl;
        bool calChannel;
    } rules[] = {
        {Field::Traffic, {Field::Channels, Field::Users}, false, true},
        {Field::Channels, {Field::Traffic}, true, false},
        {Field::Users, {Field::Channels, Field::Traffic}, false, true},
    };
    for (const auto& r : rules) {
        // Both start states are tried so each flag is shown to be set by the rule, not merely left
        // as it was.
        for (const bool start : {false, true}) {
            CalculatorState s;
            // Filling every field with the same text lets a cleared field show as empty and a kept
            // one as 7.
            for (const Field f : kAllFields) {
                s.SetText(f, "7");
            }
            s.SetEnabled(Button::LookUpTraffic, start);
            s.SetEnabled(Button::LookUpChannels, start);
            tavik::EnterField(s, r.entered);
            for (const Field f : kAllFields) {
                const bool cleared =
                    std::find(r.cleared.begin(), r.cleared.end(), f) != r.cleared.end();
                EXPECT_EQ(s.Text(f), cleared ? "" : "7") << static_cast<int>(f);
            }
            EXPECT_EQ(s.Enabled(Button::LookUpTraffic), r.calErl);
            EXPECT_EQ(s.Enabled(Button::LookUpChannels), r.calChannel);
        }
    }
    // Loss and per-user fields have no rule.
    for (const Field f : {Field::Loss, Field::PerUserTraffic}) {
        // Traffic is filled and its lookup is on, so any clearing or flag change caused by these
        // fields would show.
        CalculatorState s;
        s.SetText(Field::Traffic, "3");
        s.SetEnabled(Button::LookUpTraffic, true);
        tavik::EnterField(s, f);
        EXPECT_EQ(s.Text(Field::Traffic), "3");
        EXPECT_TRUE(s.Enabled(Button::LookUpTraffic));
        EXPECT_FALSE(s.Enabled(Button::LookUpChannels));
    }
}

// A round trip: 15 channels at the default loss give 10.6320 erlangs, and the 531.6 users that
// 10.6320 / 0.02 makes are written as 531; entering the traffic and looking up channels then gives
// the 15 back.
TEST(Lookups, TypicalRequest) {
    CalculatorState s;
    tavik::EnterField(s, Field::Channels);
    s.SetText(Field::Channels, "15");
    tavik::LookUpTraffic(s);
    EXPECT_EQ(s.Text(Field::Traffic), "10.6320");
    EXPECT_EQ(s.Text(Field::Users), "531");

    tavik::EnterField(s, Field::Traffic);
    EXPECT_EQ(s.Text(Field::Channels), "");
    EXPECT_EQ(s.Text(Field::Users), "");
    EXPECT_EQ(s.Text(Field::Traffic), "10.6320");
    EXPECT_FALSE(s.Enabled(Button::LookUpTraffic));
    EXPECT_TRUE(s.Enabled(Button::LookUpChannels));
    // Starting from the four-decimal text left in the traffic field, the channel lookup still
    // gives 15.
    tavik::LookUpChannels(s);
    EXPECT_EQ(s.Text(Field::Channels), "15");
    // A lower traffic of 10 erlangs also gives 15 channels here.
    s.SetText(Field::Traffic, "10");
    tavik::LookUpChannels(s);
    EXPECT_EQ(s.Text(Field::Channels), "15");
    EXPECT_TRUE(s.messages.empty());
}

// One command on a prepared state: the fields it must write, the dialog
// message it must show, or the error that must leave it.
struct Scenario {
    // Shown by SCOPED_TRACE so a failing check names its scenario.
    const char* name;
    // Texts set over the fresh state's defaults before the command runs.
    std::map<Field, std::string> given;
    std::function<void(CalculatorState&)> command;
    // Texts expected after the command; a field in neither map must keep its default.
    std::map<Field, std::string> written;
    // The one dialog message expected, empty meaning the command shows none.
    std::string message{};
    // The what() of a tavik::Error expected to escape, empty meaning none may.
    std::string error{};
    // Copied into the state before any text is set, so it governs both the numbers read and the
    // numbers written.
    std::string separator = ".";
};

const auto kTraffic = [](CalculatorState& s) { tavik::LookUpTraffic(s); };
const auto kChannels = [](CalculatorState& s) { tavik::LookUpChannels(s); };

// Runs one scenario on a fresh state and checks the escaping error, the messages and all five
// texts.
void Play(const Scenario& sc) {
    SCOPED_TRACE(sc.name);
    CalculatorState s;
    s.separator = sc.separator;
    for (const auto& [f, t] : sc.given) {
        s.SetText(f, t);
    }
    // Only the traffic lookup is turned on, so the flag checks at the end show that the command
    // changed neither flag.
    s.SetEnabled(Button::LookUpTraffic, true);
    std::string error{};
    // Catching the error instead of failing lets the field checks below still run, so writes made
    // before a throw are held to the scenario.
    try {
        sc.command(s);
    } catch (const tavik::Error& e) {
        error = e.what();
    }
    EXPECT_EQ(error, sc.error);
    // The messages must be exactly the expected one, or none when it is empty; a second or
    // repeated message fails.
    EXPECT_EQ(s.messages, sc.message.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{sc.message});
    CalculatorState initial;
    for (const Field f : kAllFields) {
        // Each field's expectation starts at the default, is replaced by the given text and then
        // by the written one, so written wins.
        std::string expected = initial.Text(f);
        if (auto g = sc.given.find(f); g != sc.given.end()) {
            expected = g->second;
        }
        if (auto w = sc.written.find(f); w != sc.written.end()) {
            expected = w->second;
        }
        EXPECT_EQ(s.Text(f), expected) << "field " << static_cast<int>(f);
    }
    // No command touches the flags.
    EXPECT_TRUE(s.Enabled(Button::LookUpTraffic));
    EXPECT_FALSE(s.Enabled(Button::LookUpChannels));
}

// Lookups that succeed: hex channel text, a changed loss, an empty per-user text that leaves users
// alone, a comma separator on both input and output, and traffic taking precedence over users.
TEST(Lookups, Results) {
    // In the first, 500 users at 0.02 make 10 erlangs, which gives 15 channels; in the last,
    // traffic 1 is used instead and gives 4.
    const Scenario scenarios[] = {
        {.name = "users x per-user",
         .given = {{Field::Users, "500"}},
         .command = kChannels,
         .written = {{Field::Channels, "15"}}},
        {.name = "hex channels",
         .given = {{Field::Channels, "$F"}},
         .command = kTraffic,
         .written = {{Field::Traffic, "10.6320"}, {Field::Users, "531"}}},
        {.name = "loss 0.01",
         .given = {{Field::Channels, "10"}, {Field::Loss, "0.01"}},
         .command = kTraffic,
         .written = {{Field::Traffic, "4.4611"}, {Field::Users, "223"}}},
        {.name = "no per-user",
         .given = {{Field::Channels, "15"}, {Field::PerUserTraffic, ""}, {Field::Users, "9"}},
         .command = kTraffic,
         .written = {{Field::Traffic, "10.6320"}}},
        {.name = "loss 0.6 still reachable",
         .given = {{Field::Channels, "2"}, {Field::Loss, "0.6"}, {Field::PerUserTraffic, ""}},
         .command = kTraffic,
         .written = {{Field::Traffic, "3.7920"}}},
        {.name = "comma locale",
         .given = {{Field::Channels, "15"}, {Field::Loss, "0,05"}, {Field::PerUserTraffic, "0,02"}},
         .command = kTraffic,
         .written = {{Field::Traffic, "10,6320"}, {Field::Users, "531"}},
         .message = "",
         .error = "",
         .separator = ","},
        {.name = "traffic wins over users",
         .given = {{Field::Traffic, "1"}, {Field::Users, "500"}},
         .command = kChannels,
         .written = {{Field::Channels, "4"}}},
    };
    // Each scenario gets its own fresh state in Play, so none leaks into the next.
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

// Input that cannot be used shows a dialog message and writes nothing: unreadable or empty texts
// give the input error text, while zero channels and an unreachable loss get their own texts.
TEST(Lookups, InputErrorsAndRefusals) {
    const std::string bad = tavik::kInputErrorText;
    // The comma-locale case fails on the default loss 0.05, whose dot is not the separator; the
    // trailing space in 15 is refused as the integer reader refuses it.
    const Scenario scenarios[] = {
        {.name = "channel abc",
         .given = {{Field::Channels, "abc"}},
         .command = kTraffic,
         .written = {},
         .message = bad},
        {.name = "channel empty", .given = {}, .command = kTraffic, .written = {}, .message = bad},
        {.name = "channel with space",
         .given = {{Field::Channels, "15 "}},
         .command = kTraffic,
         .written = {},
         .message = bad},
        {.name = "loss abc for traffic",
         .given = {{Field::Channels, "15"}, {Field::Loss, "abc"}},
         .command = kTraffic,
         .written = {},
         .message = bad},
        {.name = "dot loss in comma locale",
         .given = {{Field::Channels, "15"}},
         .command = kTraffic,
         .written = {},
         .message = bad,
         .error = "",
         .separator = ","},
        {.name = "traffic abc",
         .given = {{Field::Traffic, "abc"}},
         .command = kChannels,
         .written = {},
         .message = bad},
        {.name = "users abc",
         .given = {{Field::Users, "abc"}},
         .command = kChannels,
         .written = {},
         .message = bad},
        {.name = "per-user abc",
         .given = {{Field::Users, "5"}, {Field::PerUserTraffic, "abc"}},
         .command = kChannels,
         .written = {},
         .message = bad},
        {.name = "no traffic", .given = {}, .command = kChannels, .written = {}, .message = bad},
        {.name = "users without per-user",
         .given = {{Field::Users, "5"}, {Field::PerUserTraffic, ""}},
         .command = kChannels,
         .written = {},
         .message = bad},
        {.name = "zero channels",
         .given = {{Field::Channels, "0"}, {Field::Traffic, "1"}},
         .command = kTraffic,
         .written = {},
         .message = tavik::kNeedChannelsText},
        {.name = "loss out of reach",
         .given = {{Field::Channels, "5"}, {Field::Loss, "0.9"}, {Field::Users, "7"}},
         .command = kTraffic,
         .written = {},
         .message = tavik::kLossTooHighText},
    };
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

// Faults that leave as a tavik::Error instead of a message; where the traffic is written before
// the per-user division or the users step fails, that traffic stays written.
TEST(Lookups, ErrorsThatLeaveTheCommand) {
    // A bad loss escapes from the channel lookup, while the traffic lookup turns a bad loss into a
    // message, as the loss abc case above shows.
    const Scenario scenarios[] = {
        {.name = "loss x for channels",
         .given = {{Field::Traffic, "10"}, {Field::Loss, "x"}},
         .command = kChannels,
         .written = {},
         .message = "",
         .error = "'x' is not a valid floating point value"},
        {.name = "per-user 0",
         .given = {{Field::Channels, "15"}, {Field::PerUserTraffic, "0"}},
         .command = kTraffic,
         .written = {{Field::Traffic, "10.6320"}},
         .message = "",
         .error = "Floating point division by zero"},
        {.name = "per-user abc after the traffic",
         .given = {{Field::Channels, "15"}, {Field::PerUserTraffic, "abc"}},
         .command = kTraffic,
         .written = {{Field::Traffic, "10.6320"}},
         .message = "",
         .error = "'abc' is not a valid floating point value"},
        {.name = "1475 channels",
         .given = {{Field::Channels, "1475"}},
         .command = kTraffic,
         .written = {},
         .message = "",
         .error = "Floating point overflow"},
        {.name = "negative channels",
         .given = {{Field::Channels, "-1"}},
         .command = kTraffic,
         .written = {},
         .message = "",
         .error = "Floating point division by zero"},
        {.name = "huge channels",
         .given = {{Field::Channels, "$40000000"}},
         .command = kTraffic,
         .written = {},
         .message = "",
         .error = "Integer overflow"},
        {.name = "loss 0",
         .given = {{Field::Channels, "15"}, {Field::Loss, "0"}},
         .command = kTraffic,
         .written = {},
         .message = "",
         .error = "Floating point division by zero"},
        {.name = "never-met loss",
         .given = {{Field::Traffic, "5"}, {Field::Loss, "-0.1"}},
         .command = kChannels,
         .written = {},
         .message = "",
         .error = "Floating point overflow"},
        {.name = "users x per-user overflows",
         .given = {{Field::Users, "1e4000"}, {Field::PerUserTraffic, "1e4000"}},
         .command = kChannels,
         .written = {},
         .message = "",
         .error = "Floating point overflow"},
        {.name = "users overflow",
         .given = {{Field::Channels, "15"}, {Field::PerUserTraffic, "1e-4940"}},
         .command = kTraffic,
         .written = {{Field::Traffic, "10.6320"}},
         .message = "",
         .error = "Floating point overflow"},
    };
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

} // namespace
