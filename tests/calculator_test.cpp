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

// Lists all five fields, so tests can fill and compare every one.
const Field kAllFields[] = {Field::Loss, Field::PerUserTraffic, Field::Channels, Field::Users,
                            Field::Traffic};

// A new state has defaults only for loss and per-user traffic, with both lookup buttons off.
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

// Each row gives the field entered, the fields it must empty and the two button states after. For
// example, entering Traffic empties Channels and Users, turns LookUpTraffic off and LookUpChannels
// on.
TEST(EnterField, RulesTable) {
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
        // Both starting flag states are tried, so the flags after EnterField must not depend on
        // those before.
        for (const bool start : {false, true}) {
            CalculatorState s;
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
        // Only Traffic and the LookUpTraffic flag are set. After entering a field with no rule,
        // both must stay as they were, and LookUpChannels keeps its default off.
        CalculatorState s;
        s.SetText(Field::Traffic, "3");
        s.SetEnabled(Button::LookUpTraffic, true);
        tavik::EnterField(s, f);
        EXPECT_EQ(s.Text(Field::Traffic), "3");
        EXPECT_TRUE(s.Enabled(Button::LookUpTraffic));
        EXPECT_FALSE(s.Enabled(Button::LookUpChannels));
    }
}

// 15 channels at the default loss of 0.05 give 10.6320 Erlangs, shown to four decimals. Dividing
// by the 0.02 per-user default gives 531.6, shown as 531, so the user count drops the fraction.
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
    tavik::LookUpChannels(s);
    EXPECT_EQ(s.Text(Field::Channels), "15");
    // 10 Erlangs needs the same 15 channels, so a lower traffic can keep the answer. Neither
    // lookup shows a message.
    s.SetText(Field::Traffic, "10");
    tavik::LookUpChannels(s);
    EXPECT_EQ(s.Text(Field::Channels), "15");
    EXPECT_TRUE(s.messages.empty());
}

// One command on a prepared state: the fields it must write, the dialog
// message it must show, or the error that must leave it.
struct Scenario {
    // Shown by SCOPED_TRACE, so a failure names its scenario.
    const char* name;
    // Field texts set before the command, over the defaults.
    std::map<Field, std::string> given;
    std::function<void(CalculatorState&)> command;
    // Field texts the command must leave. Any field not given here must keep its given or default
    // text.
    std::map<Field, std::string> written;
    std::string message;
    std::string error;
    // The decimal separator the state reads and writes with.
    std::string separator = ".";
};

// Wraps the two lookups as Scenario commands.
const auto kTraffic = [](CalculatorState& s) { tavik::LookUpTraffic(s); };
const auto kChannels = [](CalculatorState& s) { tavik::LookUpChannels(s); };

// The expected text of each field is its default, replaced by the given text, then by the written
// text. A caught tavik::Error's message is compared with the expected error, empty when none is
// expected.
void Play(const Scenario& sc) {
    SCOPED_TRACE(sc.name);
    CalculatorState s;
    s.separator = sc.separator;
    for (const auto& [f, t] : sc.given) {
        s.SetText(f, t);
    }
    // The lookups are called directly, so LookUpChannels runs with its button off. The flags are
    // set only so the end check can see they were not changed.
    s.SetEnabled(Button::LookUpTraffic, true);
    std::string error;
    try {
        sc.command(s);
    } catch (const tavik::Error& e) {
        error = e.what();
    }
    EXPECT_EQ(error, sc.error);
    // An empty expected message means the command must show none; otherwise exactly that one.
    EXPECT_EQ(s.messages, sc.message.empty() ? std::vector<std::string>{}
                                             : std::vector<std::string>{sc.message});
    CalculatorState initial;
    for (const Field f : kAllFields) {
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

TEST(Lookups, Results) {
    // Users 500 at 0.02 gives 10 Erlangs and 15 channels. "$F" reads as hexadecimal 15. 4.4611 /
    // 0.02 = 223.05 gives 223. With per-user traffic empty, Users keeps its given 9. Traffic 1
    // gives 4 channels, not the 15 that 500 users would need, so the traffic field is used first.
    const Scenario scenarios[] = {
        {"users x per-user", {{Field::Users, "500"}}, kChannels, {{Field::Channels, "15"}}, "", ""},
        {"hex channels",
         {{Field::Channels, "$F"}},
         kTraffic,
         {{Field::Traffic, "10.6320"}, {Field::Users, "531"}},
         "",
         ""},
        {"loss 0.01",
         {{Field::Channels, "10"}, {Field::Loss, "0.01"}},
         kTraffic,
         {{Field::Traffic, "4.4611"}, {Field::Users, "223"}},
         "",
         ""},
        {"no per-user",
         {{Field::Channels, "15"}, {Field::PerUserTraffic, ""}, {Field::Users, "9"}},
         kTraffic,
         {{Field::Traffic, "10.6320"}},
         "",
         ""},
        {"loss 0.6 still reachable",
         {{Field::Channels, "2"}, {Field::Loss, "0.6"}, {Field::PerUserTraffic, ""}},
         kTraffic,
         {{Field::Traffic, "3.7920"}},
         "",
         ""},
        {"comma locale",
         {{Field::Channels, "15"}, {Field::Loss, "0,05"}, {Field::PerUserTraffic, "0,02"}},
         kTraffic,
         {{Field::Traffic, "10,6320"}, {Field::Users, "531"}},
         "",
         "",
         ","},
        {"traffic wins over users",
         {{Field::Traffic, "1"}, {Field::Users, "500"}},
         kChannels,
         {{Field::Channels, "4"}},
         "",
         ""},
    };
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

TEST(Lookups, InputErrorsAndRefusals) {
    // Every refusal below shows one dialog message and writes no field.
    const std::string bad = tavik::kInputErrorText;
    // The text must parse whole, so "15 " with a trailing space is refused. In the comma locale,
    // the default loss text "0.05" is itself refused. Zero channels and an unreachable loss each
    // get their own message, and Users keeps its 7.
    const Scenario scenarios[] = {
        {"channel abc", {{Field::Channels, "abc"}}, kTraffic, {}, bad, ""},
        {"channel empty", {}, kTraffic, {}, bad, ""},
        {"channel with space", {{Field::Channels, "15 "}}, kTraffic, {}, bad, ""},
        {"loss abc for traffic",
         {{Field::Channels, "15"}, {Field::Loss, "abc"}},
         kTraffic,
         {},
         bad,
         ""},
        {"dot loss in comma locale", {{Field::Channels, "15"}}, kTraffic, {}, bad, "", ","},
        {"traffic abc", {{Field::Traffic, "abc"}}, kChannels, {}, bad, ""},
        {"users abc", {{Field::Users, "abc"}}, kChannels, {}, bad, ""},
        {"per-user abc",
         {{Field::Users, "5"}, {Field::PerUserTraffic, "abc"}},
         kChannels,
         {},
         bad,
         ""},
        {"no traffic", {}, kChannels, {}, bad, ""},
        {"users without per-user",
         {{Field::Users, "5"}, {Field::PerUserTraffic, ""}},
         kChannels,
         {},
         bad,
         ""},
        {"zero channels",
         {{Field::Channels, "0"}, {Field::Traffic, "1"}},
         kTraffic,
         {},
         tavik::kNeedChannelsText,
         ""},
        {"loss out of reach",
         {{Field::Channels, "5"}, {Field::Loss, "0.9"}, {Field::Users, "7"}},
         kTraffic,
         {},
         tavik::kLossTooHighText,
         ""},
    };
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

TEST(Lookups, ErrorsThatLeaveTheCommand) {
    // These errors leave the command as a tavik::Error with no dialog message. Fields written
    // before the failure stay written: with per-user traffic 0 or "abc", the traffic is already
    // 10.6320 when computing the users fails.
    const Scenario scenarios[] = {
        {"loss x for channels",
         {{Field::Traffic, "10"}, {Field::Loss, "x"}},
         kChannels,
         {},
         "",
         "'x' is not a valid floating point value"},
        {"per-user 0",
         {{Field::Channels, "15"}, {Field::PerUserTraffic, "0"}},
         kTraffic,
         {{Field::Traffic, "10.6320"}},
         "",
         "Floating point division by zero"},
        {"per-user abc after the traffic",
         {{Field::Channels, "15"}, {Field::PerUserTraffic, "abc"}},
         kTraffic,
         {{Field::Traffic, "10.6320"}},
         "",
         "'abc' is not a valid floating point value"},
        {"1475 channels", {{Field::Channels, "1475"}}, kTraffic, {}, "", "Floating point overflow"},
        {"negative channels",
         {{Field::Channels, "-1"}},
         kTraffic,
         {},
         "",
         "Floating point division by zero"},
        {"huge channels", {{Field::Channels, "$40000000"}}, kTraffic, {}, "", "Integer overflow"},
        {"loss 0",
         {{Field::Channels, "15"}, {Field::Loss, "0"}},
         kTraffic,
         {},
         "",
         "Floating point division by zero"},
        {"never-met loss",
         {{Field::Traffic, "5"}, {Field::Loss, "-0.1"}},
         kChannels,
         {},
         "",
         "Floating point overflow"},
        {"users x per-user overflows",
         {{Field::Users, "1e4000"}, {Field::PerUserTraffic, "1e4000"}},
         kChannels,
         {},
         "",
         "Floating point overflow"},
        {"users overflow",
         {{Field::Channels, "15"}, {Field::PerUserTraffic, "1e-4940"}},
         kTraffic,
         {{Field::Traffic, "10.6320"}},
         "",
         "Floating point overflow"},
    };
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

} // namespace
