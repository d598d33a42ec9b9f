/*
 * Builds the one question a command asks from its options and words the core's refusals as usage
 * errors that name options. OptionValues reads the raw values, OptionQuestion passes them to
 * BuildQuestion and maps RowError and FieldDomainError to UsageError, and OptionAnswer solves the
 * question, turning a domain refusal into a UsageError.
 */
#include "question_options.h"

namespace erlangb {

namespace planning = tavik::planning;
using planning::BatchCommand;
using planning::Field;
using planning::OptionName;
using planning::RowRule;

planning::FieldValues OptionValues(BatchCommand command, const Options& o) {
    planning::FieldValues values{};
    for (Field f : planning::FieldsOf(command)) {
        const std::string option = OptionName(f);
        // peek reads the text without marking the option used; each value is read as a count or a
        // real, as its field's entry says.
        if (const auto text = o.peek(option)) {
            planning::ValueAt(values, f) = o.number(option, *text, planning::EntryOf(f).count);
        }
    }
    return values;
}

std::string UsageText(const planning::RowError& e) {
    constexpr const char* kTraffic = "--traffic, --users with --per-user, --calls or --ccs";
    // Each rule gets its own wording except WholeChannel, which falls through to the generic
    // "option: message" text after the switch.
    switch (e.rule()) {
    case RowRule::Missing:
        return "missing " + OptionName(e.field());
    case RowRule::NoTraffic:
        return std::string("missing the traffic: ") + kTraffic;
    case RowRule::OneTraffic:
        return std::string("give one traffic: ") + kTraffic;
    case RowRule::NotBoth:
        return OptionName(e.field()) + ": not with " + OptionName(e.other()) + ": give one";
    case RowRule::NeedsOther:
        if (e.field() == Field::MaxAbandon) {
            return "--max-abandon: only with --patience, for callers who hang up";
        }
        return OptionName(e.field()) + ": needs " + OptionName(e.other()) + " beside it";
    case RowRule::WholeChannel:
        break;
    }
    return OptionName(e.field()) + ": " + e.what();
}

planning::BatchQuestion OptionQuestion(BatchCommand command, const Options& o) {
    planning::BatchQuestion q;
    try {
        q = planning::BuildQuestion(command, OptionValues(command, o), {});
    } catch (const planning::RowError& e) {
        throw UsageError(UsageText(e));
    } catch (const planning::FieldDomainError& e) {
        // These two rules name options other than the field's own, so they get their own texts;
        // any other field refusal names the field's option.
        if (e.rule() == tavik::planner::Rule::NeedsAnswerTime) {
            throw UsageError(OptionName(e.field()) + ": needs --answer-time beside it");
        }
        if (e.rule() == tavik::planner::Rule::TargetRequired) {
            throw UsageError(std::string(planning::CommandName(command)) +
                             " needs a target: --service-level L (with --answer-time W), --asa Q, "
                             "--max-occupancy O or, with --patience, --max-abandon B");
        }
        throw UsageError(OptionName(e.field()) + ": " + e.what());
    }
    // Only the fields the built question reads are marked, so options it ignores stay unmarked.
    for (Field f : planning::UsedFields(q)) {
        o.use(OptionName(f));
    }
    return q;
}

planning::BatchAnswer OptionAnswer(const planning::BatchQuestion& q) {
    planning::BatchAnswer a = planning::AnswerQuestion(q);
    if (a.failure) {
        // Only a DomainError is translated; any other failure rethrown here leaves this function
        // as it is.
        try {
            std::rethrow_exception(a.failure);
        } catch (const tavik::planner::DomainError& e) {
            throw UsageError(OptionName(planning::FieldOf(e.input(), q.trafficField)) + ": " +
                             e.what());
        }
    }
    return a;
}

} // namespace erlangb
