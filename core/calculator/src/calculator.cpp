/*
 * Implements the calculator's field-entry rules and its two lookups on the Fields interface.
 * EnterField applies a table of rules that clear dependent fields and switch the lookup buttons.
 * LookUpChannels and LookUpTraffic read field texts, call the Erlang engine and write their result
 * back, sending unreadable input to the input-error dialog. CalculatorState holds the same texts
 * and button flags in memory for use without a window.
 */
#include "tavik/calculator.h"

#include "tavik/erlang.h"

#include <cmath>

namespace tavik {
namespace {

int Index(Field f) {
    return static_cast<int>(f);
}
int Index(Button b) {
    return static_cast<int>(b);
}

enum class Switch { Keep, On, Off };

// One row of kEntryRules: the fields that entering `field` clears and what happens to each button.
// Loss and PerUserTraffic have no row, so entering them changes nothing.
struct EntryRule {
    Field field;
    std::array<bool, kFieldCount> clears; // indexed by Field
    Switch lookUpTraffic;
    Switch lookUpChannels;
};

//                                          Loss   PerUser Channels Users Traffic
constexpr EntryRule kEntryRules[] = {
    {Field::Traffic, {false, false, true, true, false}, Switch::Off, Switch::On},
    {Field::Channels, {false, false, false, false, true}, Switch::On, Switch::Off},
    {Field::Users, {false, false, true, false, true}, Switch::Off, Switch::On},
};

// Keep leaves the button as it is; On and Off set it.
void Apply(Fields& fields, Button button, Switch s) {
    if (s != Switch::Keep) {
        fields.SetEnabled(button, s == Switch::On);
    }
}

} // namespace

// Loss and per-user traffic start filled; the other fields start empty, and both buttons start
// disabled because enabled_ is value-initialized.
CalculatorState::CalculatorState() {
    texts_[Index(Field::Loss)] = "0.05";
    texts_[Index(Field::PerUserTraffic)] = "0.02";
}

std::string CalculatorState::Text(Field field) const {
    return texts_[Index(field)];
}

void CalculatorState::SetText(Field field, const std::string& text) {
    texts_[Index(field)] = text;
}

bool CalculatorState::Enabled(Button button) const {
    return enabled_[Index(button)];
}

void CalculatorState::SetEnabled(Button button, bool enabled) {
    enabled_[Index(button)] = enabled;
}

void EnterField(Fields& fields, Field field) {
    // Each field has at most one row, so at most one rule applies. Example: entering Users clears
    // Channels and Traffic, disables LookUpTraffic and enables LookUpChannels.
    for (const EntryRule& rule : kEntryRules) {
        if (rule.field != field) {
            continue;
        }
        for (int f = 0; f < kFieldCount; ++f) {
            if (rule.clears[f]) {
                fields.SetText(static_cast<Field>(f), "");
            }
        }
        Apply(fields, Button::LookUpTraffic, rule.lookUpTraffic);
        Apply(fields, Button::LookUpChannels, rule.lookUpChannels);
    }
}

void ReportInputError(Fields& fields) {
    fields.ShowMessage(kInputErrorText);
}

void LookUpChannels(Fields& fields) {
    const std::string sep = fields.DecimalSeparator();
    Extended traffic = 0;
    const std::string erl = fields.Text(Field::Traffic);
    const std::string perUser = fields.Text(Field::PerUserTraffic);
    const std::string users = fields.Text(Field::Users);
    // A traffic text wins even when users and per-user traffic are also filled.
    switch (PickTrafficSource(!erl.empty(), !users.empty(), !perUser.empty())) {
    case TrafficSource::Traffic:
        try {
            traffic = ReadReal(erl, sep);
        } catch (const EConvertError&) {
            ReportInputError(fields);
            return;
        }
        break;
    case TrafficSource::Users: {
        Extended per = 0;
        Extended count = 0;
        try {
            per = ReadReal(perUser, sep);
            count = ReadReal(users, sep);
        } catch (const EConvertError&) {
            ReportInputError(fields);
            return;
        }
        // Example: a per-user traffic of 0.02 and 150 users give 3 erlangs.
        traffic = TrafficOfUsers(per, count);
        break;
    }
    case TrafficSource::Missing:
        // Nothing to search with: the traffic, or users and per-user traffic,
        // is missing.
        ReportInputError(fields);
        return;
    }
    // A bad loss is not caught here: it goes to the application's error box
    // with the conversion's own message, not to the input-error dialog.
    const Extended target = ReadReal(fields.Text(Field::Loss), sep);
    const int32_t n = FindChannelCount(traffic, target);
    fields.SetText(Field::Channels, FormatChannels(n));
}

void LookUpTraffic(Fields& fields) {
    const std::string sep = fields.DecimalSeparator();
    int32_t n = 0;
    Extended target = 0;
    try {
        // ReadInteger also takes hexadecimal, so a channel text of "$A" reads as 10.
        n = ReadInteger(fields.Text(Field::Channels));
        target = ReadReal(fields.Text(Field::Loss), sep);
    } catch (const EConvertError&) {
        ReportInputError(fields);
        return;
    }
    Extended traffic = 0;
    try {
        traffic = OfferedTraffic(n, target);
    } catch (const ERefusal& refusal) {
        fields.ShowMessage(refusal.what());
        return;
    }
    // The traffic is written before users are derived, so it stays shown even when the per-user
    // step below raises.
    fields.SetText(Field::Traffic, FormatTraffic(traffic, sep));
    const std::string perUser = fields.Text(Field::PerUserTraffic);
    if (!perUser.empty()) {
        // Outside the try above: a bad per-user text, found only after the
        // traffic is shown, goes to the error box with its own message.
        const Extended users = UsersFor(traffic, ReadReal(perUser, sep));
        // Users come from the unrounded traffic, not from the four-decimal text just shown.
        fields.SetText(Field::Users, FormatGeneral(users, sep));
    }
}

Extended OfferedTraffic(int32_t n, Extended target) {
    try {
        // Only ENoConvergence becomes a refusal; other engine errors pass through.
        return FindOfferedTraffic(n, target);
    } catch (const ENoConvergence&) {
        // No traffic in [0, 2n] gives this blocking: either there are no
        // channels or the loss lies beyond what 2n erlangs cause.
        ResetFloatingPoint();
        // n of 0 gives the channel message; every other n gives the loss message.
        throw ERefusal(n == 0 ? kNeedChannelsText : kLossTooHighText);
    }
}

TrafficSource PickTrafficSource(bool hasTraffic, bool hasUsers, bool hasPerUser) {
    if (hasTraffic) {
        return TrafficSource::Traffic;
    }
    // Users without a per-user traffic, or a per-user traffic without users, count as missing.
    return hasUsers && hasPerUser ? TrafficSource::Users : TrafficSource::Missing;
}

Extended TrafficOfUsers(Extended perUser, Extended users) {
    return checked::Mul(perUser, users);
}

Extended UsersFor(Extended traffic, Extended perUser) {
    // Truncated toward zero: 1 erlang at 0.03 per user is 33.33…, which gives 33.
    return Trunc(checked::Div(traffic, perUser));
}

} // namespace tavik
