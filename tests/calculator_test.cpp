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

const Field kAllFields[] = {Field::Loss, Field::PerUserErl, Field::Channel, Field::UserNo,
                            Field::Erl};

TEST(CalculatorState, FreshState) {
    const CalculatorState s;
    EXPECT_EQ(s.Text(Field::Loss), "0.05");
    EXPECT_EQ(s.Text(Field::PerUserErl), "0.02");
    EXPECT_EQ(s.Text(Field::Channel), "");
    EXPECT_EQ(s.Text(Field::UserNo), "");
    EXPECT_EQ(s.Text(Field::Erl), "");
    EXPECT_FALSE(s.Enabled(Button::CalErl));
    EXPECT_FALSE(s.Enabled(Button::CalChannel));
}

TEST(EnterField, RulesTable) {
    const struct {
        Field entered;
        std::vector<Field> cleared;
        bool calErl;
        bool calChannel;
    } rules[] = {
        {Field::Erl, {Field::Channel, Field::UserNo}, false, true},
        {Field::Channel, {Field::Erl}, true, false},
        {Field::UserNo, {Field::Channel, Field::Erl}, false, true},
    };
    for (const auto& r : rules) {
        for (const bool start : {false, true}) {
            CalculatorState s;
            for (const Field f : kAllFields) {
                s.SetText(f, "7");
            }
            s.SetEnabled(Button::CalErl, start);
            s.SetEnabled(Button::CalChannel, start);
            tavik::EnterField(s, r.entered);
            for (const Field f : kAllFields) {
                const bool cleared =
                    std::find(r.cleared.begin(), r.cleared.end(), f) != r.cleared.end();
                EXPECT_EQ(s.Text(f), cleared ? "" : "7") << static_cast<int>(f);
            }
            EXPECT_EQ(s.Enabled(Button::CalErl), r.calErl);
            EXPECT_EQ(s.Enabled(Button::CalChannel), r.calChannel);
        }
    }
    // Loss and per-user fields have no rule.
    for (const Field f : {Field::Loss, Field::PerUserErl}) {
        CalculatorState s;
        s.SetText(Field::Erl, "3");
        s.SetEnabled(Button::CalErl, true);
        tavik::EnterField(s, f);
        EXPECT_EQ(s.Text(Field::Erl), "3");
        EXPECT_TRUE(s.Enabled(Button::CalErl));
        EXPECT_FALSE(s.Enabled(Button::CalChannel));
    }
}

TEST(Lookups, TypicalRequest) {
    CalculatorState s;
    tavik::EnterField(s, Field::Channel);
    s.SetText(Field::Channel, "15");
    tavik::LookUpTraffic(s);
    EXPECT_EQ(s.Text(Field::Erl), "10.6320");
    EXPECT_EQ(s.Text(Field::UserNo), "531");

    tavik::EnterField(s, Field::Erl);
    EXPECT_EQ(s.Text(Field::Channel), "");
    EXPECT_EQ(s.Text(Field::UserNo), "");
    EXPECT_EQ(s.Text(Field::Erl), "10.6320");
    EXPECT_FALSE(s.Enabled(Button::CalErl));
    EXPECT_TRUE(s.Enabled(Button::CalChannel));
    tavik::LookUpChannels(s);
    EXPECT_EQ(s.Text(Field::Channel), "15");
    s.SetText(Field::Erl, "10");
    tavik::LookUpChannels(s);
    EXPECT_EQ(s.Text(Field::Channel), "15");
    EXPECT_TRUE(s.messages.empty());
}

// One command on a prepared state: the fields it must write, the dialog
// message it must show, or the error that must leave it.
struct Scenario {
    const char* name;
    std::map<Field, std::string> given;
    std::function<void(CalculatorState&)> command;
    std::map<Field, std::string> written;
    std::string message;
    std::string error;
    std::string separator = ".";
};

const auto kTraffic = [](CalculatorState& s) { tavik::LookUpTraffic(s); };
const auto kChannels = [](CalculatorState& s) { tavik::LookUpChannels(s); };

void Play(const Scenario& sc) {
    SCOPED_TRACE(sc.name);
    CalculatorState s;
    s.separator = sc.separator;
    for (const auto& [f, t] : sc.given) {
        s.SetText(f, t);
    }
    s.SetEnabled(Button::CalErl, true);
    std::string error;
    try {
        sc.command(s);
    } catch (const tavik::Error& e) {
        error = e.what();
    }
    EXPECT_EQ(error, sc.error);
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
    EXPECT_TRUE(s.Enabled(Button::CalErl));
    EXPECT_FALSE(s.Enabled(Button::CalChannel));
}

TEST(Lookups, Results) {
    const Scenario scenarios[] = {
        {"users x per-user", {{Field::UserNo, "500"}}, kChannels, {{Field::Channel, "15"}}, "", ""},
        {"hex channels",
         {{Field::Channel, "$F"}},
         kTraffic,
         {{Field::Erl, "10.6320"}, {Field::UserNo, "531"}},
         "",
         ""},
        {"loss 0.01",
         {{Field::Channel, "10"}, {Field::Loss, "0.01"}},
         kTraffic,
         {{Field::Erl, "4.4611"}, {Field::UserNo, "223"}},
         "",
         ""},
        {"no per-user",
         {{Field::Channel, "15"}, {Field::PerUserErl, ""}, {Field::UserNo, "9"}},
         kTraffic,
         {{Field::Erl, "10.6320"}},
         "",
         ""},
        {"loss 0.6 still reachable",
         {{Field::Channel, "2"}, {Field::Loss, "0.6"}, {Field::PerUserErl, ""}},
         kTraffic,
         {{Field::Erl, "3.7920"}},
         "",
         ""},
        {"comma locale",
         {{Field::Channel, "15"}, {Field::Loss, "0,05"}, {Field::PerUserErl, "0,02"}},
         kTraffic,
         {{Field::Erl, "10,6320"}, {Field::UserNo, "531"}},
         "",
         "",
         ","},
        {"traffic wins over users",
         {{Field::Erl, "1"}, {Field::UserNo, "500"}},
         kChannels,
         {{Field::Channel, "4"}},
         "",
         ""},
    };
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

TEST(Lookups, InputErrorsAndRefusals) {
    const std::string bad = tavik::kInputErrorText;
    const Scenario scenarios[] = {
        {"channel abc", {{Field::Channel, "abc"}}, kTraffic, {}, bad, ""},
        {"channel empty", {}, kTraffic, {}, bad, ""},
        {"channel with space", {{Field::Channel, "15 "}}, kTraffic, {}, bad, ""},
        {"loss abc for traffic",
         {{Field::Channel, "15"}, {Field::Loss, "abc"}},
         kTraffic,
         {},
         bad,
         ""},
        {"dot loss in comma locale", {{Field::Channel, "15"}}, kTraffic, {}, bad, "", ","},
        {"traffic abc", {{Field::Erl, "abc"}}, kChannels, {}, bad, ""},
        {"users abc", {{Field::UserNo, "abc"}}, kChannels, {}, bad, ""},
        {"per-user abc",
         {{Field::UserNo, "5"}, {Field::PerUserErl, "abc"}},
         kChannels,
         {},
         bad,
         ""},
        {"no traffic", {}, kChannels, {}, bad, ""},
        {"users without per-user",
         {{Field::UserNo, "5"}, {Field::PerUserErl, ""}},
         kChannels,
         {},
         bad,
         ""},
        {"zero channels",
         {{Field::Channel, "0"}, {Field::Erl, "1"}},
         kTraffic,
         {},
         tavik::kNeedChannelsText,
         ""},
        {"loss out of reach",
         {{Field::Channel, "5"}, {Field::Loss, "0.9"}, {Field::UserNo, "7"}},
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
    const Scenario scenarios[] = {
        {"loss x for channels",
         {{Field::Erl, "10"}, {Field::Loss, "x"}},
         kChannels,
         {},
         "",
         "'x' is not a valid floating point value"},
        {"per-user 0",
         {{Field::Channel, "15"}, {Field::PerUserErl, "0"}},
         kTraffic,
         {{Field::Erl, "10.6320"}},
         "",
         "Floating point division by zero"},
        {"per-user abc after the traffic",
         {{Field::Channel, "15"}, {Field::PerUserErl, "abc"}},
         kTraffic,
         {{Field::Erl, "10.6320"}},
         "",
         "'abc' is not a valid floating point value"},
        {"1475 channels", {{Field::Channel, "1475"}}, kTraffic, {}, "", "Floating point overflow"},
        {"negative channels",
         {{Field::Channel, "-1"}},
         kTraffic,
         {},
         "",
         "Floating point division by zero"},
        {"huge channels", {{Field::Channel, "$40000000"}}, kTraffic, {}, "", "Integer overflow"},
        {"loss 0",
         {{Field::Channel, "15"}, {Field::Loss, "0"}},
         kTraffic,
         {},
         "",
         "Floating point division by zero"},
        {"never-met loss",
         {{Field::Erl, "5"}, {Field::Loss, "-0.1"}},
         kChannels,
         {},
         "",
         "Floating point overflow"},
        {"users x per-user overflows",
         {{Field::UserNo, "1e4000"}, {Field::PerUserErl, "1e4000"}},
         kChannels,
         {},
         "",
         "Floating point overflow"},
        {"users overflow",
         {{Field::Channel, "15"}, {Field::PerUserErl, "1e-4940"}},
         kTraffic,
         {{Field::Erl, "10.6320"}},
         "",
         "Floating point overflow"},
    };
    for (const auto& sc : scenarios) {
        Play(sc);
    }
}

} // namespace
