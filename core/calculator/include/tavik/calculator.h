// The calculator: five fields, two command buttons, the rules that run when
// a field is entered, and the two lookups.
//
// The commands work on the Fields interface, so the same code drives the
// window's controls and the plain CalculatorState of the tests. Fields and
// buttons are named by what they hold and do; only the window knows the
// controls' own names (EditErl, btnCalERl, ...).
#pragma once

#include "tavik/numbers.h"

#include <array>
#include <string>
#include <vector>

namespace tavik {

// The grade of service, the busy-hour traffic per user, the channel count,
// the number of users and the offered traffic.
enum class Field { Loss, PerUserTraffic, Channels, Users, Traffic };
enum class Button { LookUpTraffic, LookUpChannels };

inline constexpr int kFieldCount = 5;
inline constexpr int kButtonCount = 2;

// Messages of the simple message dialog.
inline constexpr const char* kInputErrorText = "输入的值应为数字！";
inline constexpr const char* kNeedChannelsText = "信道数应>=1";
inline constexpr const char* kLossTooHighText = "呼损率应<=0.5";

class Fields {
public:
    virtual ~Fields() = default;
    virtual std::string Text(Field field) const = 0;
    virtual void SetText(Field field, const std::string& text) = 0;
    virtual bool Enabled(Button button) const = 0;
    virtual void SetEnabled(Button button, bool enabled) = 0;
    // The user's decimal separator, for reading and writing numbers.
    virtual std::string DecimalSeparator() const = 0;
    // Shows text in a simple modal message dialog and returns when it closes.
    virtual void ShowMessage(const std::string& text) = 0;
};

// The calculator without a window: texts and flags in memory, messages kept
// in a list.
class CalculatorState : public Fields {
public:
    CalculatorState();

    std::string Text(Field field) const override;
    void SetText(Field field, const std::string& text) override;
    bool Enabled(Button button) const override;
    void SetEnabled(Button button, bool enabled) override;
    std::string DecimalSeparator() const override { return separator; }
    void ShowMessage(const std::string& text) override { messages.push_back(text); }

    std::string separator = ".";
    std::vector<std::string> messages;

private:
    std::array<std::string, kFieldCount> texts_;
    std::array<bool, kButtonCount> enabled_{};
};

// A lookup the calculator refuses because its search could never end; the
// message is the one the dialog shows.
class ERefusal : public Error {
public:
    using Error::Error;
};

// The traffic that LookUpTraffic shows for n channels at the target blocking,
// before formatting. Raises ERefusal ("信道数应>=1", "呼损率应<=0.5") where
// the bisection could never stop, and the engine's errors.
Extended OfferedTraffic(int32_t n, Extended target);

// The users that a traffic carries at a per-user traffic: the quotient
// truncated towards zero.
Extended UsersFor(Extended traffic, Extended perUser);

// Where a channel lookup takes its traffic from: the traffic when one is
// given, otherwise users x per-user traffic when both are given.
enum class TrafficSource { Traffic, Users, Missing };
TrafficSource PickTrafficSource(bool hasTraffic, bool hasUsers, bool hasPerUser);

// The traffic of a number of users: perUser x users, rounded in that order.
Extended TrafficOfUsers(Extended perUser, Extended users);

// The rule for entering a field: entering the channel field prepares a
// traffic lookup, entering the traffic or user field a channel lookup.
void EnterField(Fields& fields, Field field);

// Channels for the traffic in Erl, or else per-user traffic x users.
void LookUpChannels(Fields& fields);

// Traffic (and users, with a per-user traffic) for the channels in Channel.
void LookUpTraffic(Fields& fields);

// Tells the user that a field does not hold a number.
void ReportInputError(Fields& fields);

} // namespace tavik
