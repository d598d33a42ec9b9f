/*
 * Turns one batch row into a question for the planner and answers it. Merge lays the batch's
 * values under the row's own and fills each command's defaults; Build reads the merged values into
 * a BatchQuestion. A missing or clashing field throws RowError, and an input out of range throws
 * planner::DomainError, which BuildQuestion rethrows as FieldDomainError naming the field the row
 * gave. AnswerQuestion picks the solver by command and keeps an Error in the answer instead of
 * throwing it, so a failed row still yields a BatchAnswer.
 */
#include "tavik/planning/batch.h"

#include "tavik/planner/inputs.h"
#include "tavik/planning/overflow.h"

#include <algorithm>
#include <cctype>
#include <cmath>

namespace tavik::planning {

namespace {

using F = Field;

// The forms of the traffic, and the models beside Erlang B: a row that
// gives one of a group takes none of the batch's.
constexpr Field kTrafficForms[] = {F::Traffic, F::Users, F::PerUser, F::Calls, F::Ccs};
// ChooseModel rejects a row that ends up with both of these.
constexpr Field kModels[] = {F::Retry, F::Sources};

// Linear search, enough for groups of a few fields.
template <std::size_t N> bool In(const Field (&group)[N], Field f) {
    return std::find(std::begin(group), std::end(group), f) != std::end(group);
}

// True when the values give at least one field of the group, whatever its value.
template <std::size_t N> bool AnyOf(const Field (&group)[N], const FieldValues& v) {
    return std::any_of(std::begin(group), std::end(group),
                       [&](Field f) { return ValueAt(v, f).has_value(); });
}

// `other` is read only by the rules that name a second field. WholeChannel, and any rule outside
// the cases, reach the final return.
std::string Why(RowRule rule, Field other) {
    const std::string second = FieldName(other);
    switch (rule) {
    case RowRule::Missing:
        return "missing, and not given for the batch";
    case RowRule::NoTraffic:
        return "no traffic: a cell traffic, users with per-user, calls (with hold) or ccs";
    case RowRule::OneTraffic:
        return "a second traffic beside " + second + ": give one";
    case RowRule::NotBoth:
        return "not with " + second + ": give one";
    case RowRule::NeedsOther:
        return "needs " + second + " beside it";
    case RowRule::WholeChannel:
        break;
    }
    return "a table's channels are a whole count from 1";
}

// The row wins field by field, but a group is taken whole from one side: a row giving any traffic
// form takes none of the batch's forms, and likewise for retry and sources. Example: batch
// calls=120, hold=180 and row traffic=10 keep traffic=10 and drop the batch's calls. Hold is not a
// traffic form, so it still comes in.
FieldValues Merge(BatchCommand command, const FieldValues& row, const FieldValues& batch) {
    FieldValues v = row;
    const bool ownTraffic = AnyOf(kTrafficForms, row), ownModel = AnyOf(kModels, row);
    for (std::size_t i = 0; i < kFieldCount; ++i) {
        const auto f = static_cast<Field>(i);
        if (v[i] || (ownTraffic && In(kTrafficForms, f)) || (ownModel && In(kModels, f))) {
            continue;
        }
        v[i] = batch[i];
    }
    // The commands' defaults, as their options have them.
    const auto fill = [&](Field f, double value) {
        // value_or leaves a value given by the row or the batch as it is; only an empty slot takes
        // the default.
        auto& at = v[static_cast<std::size_t>(f)];
        at = at.value_or(value);
    };
    // Loss 0.05 for the loss-system commands, shrinkage 0 for the queue commands and retry 0 for
    // offered. Other commands get no default here.
    switch (command) {
    case BatchCommand::Channels:
    case BatchCommand::Traffic:
    case BatchCommand::Table:
        fill(F::Loss, 0.05);
        break;
    case BatchCommand::Agents:
    case BatchCommand::Queue:
        fill(F::Shrinkage, 0);
        break;
    case BatchCommand::Offered:
        fill(F::Retry, 0);
        break;
    default:
        break;
    }
    // The period only counts with calls, so it is filled only when calls survived the merge.
    if (ValueAt(v, F::Calls)) {
        fill(F::Period, 3600);
    }
    return v;
}

// The field's value, or RowError Missing blaming that field.
double Need(const FieldValues& v, Field f) {
    if (!ValueAt(v, f)) {
        throw RowError(RowRule::Missing, f);
    }
    return *ValueAt(v, f);
}

// The traffic in the form the row gives it; per-user is a form of its own
// only with users.
TrafficGiven ReadTraffic(const FieldValues& v, Field& from) {
    // Exactly one traffic form may be given, and the loop order decides which one is reported as
    // the second. With traffic and ccs both given, the error blames ccs beside traffic. Per-user
    // is skipped when users is present because the two make one form.
    std::optional<Field> form;
    for (Field f : {F::Traffic, F::Users, F::PerUser, F::Calls, F::Ccs}) {
        if (!ValueAt(v, f) || (f == F::PerUser && ValueAt(v, F::Users))) {
            continue;
        }
        if (form) {
            throw RowError(RowRule::OneTraffic, f, *form);
        }
        form = f;
    }
    if (!form) {
        throw RowError(RowRule::NoTraffic, F::Traffic);
    }
    TrafficGiven t;
    from = *form;
    switch (*form) {
    case F::Users:
    case F::PerUser:
        // Per-user alone arrives here as its own form and fails. The error blames the given field
        // and names the missing one, e.g. per-user=0.1 alone gives "needs users beside it".
        if (!ValueAt(v, F::Users) || !ValueAt(v, F::PerUser)) {
            const bool users = ValueAt(v, F::Users).has_value();
            throw RowError(RowRule::NeedsOther, users ? F::Users : F::PerUser,
                           users ? F::PerUser : F::Users);
        }
        t.form = TrafficForm::Users;
        t.users = *ValueAt(v, F::Users);
        t.perUser = *ValueAt(v, F::PerUser);
        // The pair is reported under users, so later errors about the traffic point at that
        // column.
        from = F::Users;
        break;
    case F::Calls:
        if (!ValueAt(v, F::Hold)) {
            throw RowError(RowRule::NeedsOther, F::Calls, F::Hold);
        }
        t.form = TrafficForm::Calls;
        t.calls = *ValueAt(v, F::Calls);
        t.hold = *ValueAt(v, F::Hold);
        // The 3600-second default applies when the period is given nowhere; Merge has already
        // filled it for rows with calls.
        t.period = ValueAt(v, F::Period).value_or(3600);
        break;
    case F::Ccs:
        t.form = TrafficForm::Ccs;
        t.ccs = *ValueAt(v, F::Ccs);
        break;
    // Only a plain traffic value reaches here, since the loop above admitted no other field.
    default:
        t.erlangs = *ValueAt(v, F::Traffic);
        break;
    }
    return t;
}

} // namespace

// With neither retry nor sources, q.model is left as the caller set it.
void ChooseModel(const FieldValues& v, Question& q) {
    if (ValueAt(v, F::Retry) && ValueAt(v, F::Sources)) {
        throw RowError(RowRule::NotBoth, F::Sources, F::Retry);
    }
    if (ValueAt(v, F::Retry)) {
        q.model = Model::Retry;
        q.retry = *ValueAt(v, F::Retry);
    } else if (ValueAt(v, F::Sources)) {
        q.model = Model::Engset;
        q.sources = *ValueAt(v, F::Sources);
    }
}

namespace {

// Patience selects Erlang A, otherwise Erlang C. Hold is required and serves as both handling time
// and the traffic's holding time.
void ReadQueue(const FieldValues& v, BatchQuestion& b) {
    Question& q = b.question;
    q.model = ValueAt(v, F::Patience) ? Model::ErlangA : Model::ErlangC;
    q.handlingTime = Need(v, F::Hold);
    q.traffic.hold = q.handlingTime;
    // Only an answer given as calls needs a period to convert the traffic.
    if (q.goal == Goal::Traffic) {
        q.traffic.period = ValueAt(v, F::Period).value_or(3600); // of the calls it gives
    }
    if (q.goal == Goal::Figures && !ValueAt(v, F::AnswerTime)) {
        throw RowError(RowRule::Missing, F::AnswerTime); // the figures are of a service level
    }
    q.answerTime = ValueAt(v, F::AnswerTime);
    q.shrinkage = ValueAt(v, F::Shrinkage).value_or(0);
    if (q.model == Model::ErlangA) {
        q.patience = *ValueAt(v, F::Patience);
    }
    // The queue command asks for the figures of a fixed agent count, so it reads no targets.
    if (q.goal == Goal::Figures) {
        return;
    }
    // Each target is optional here; Check decides whether the row gives enough of them.
    q.serviceLevel = ValueAt(v, F::ServiceLevel);
    q.asa = ValueAt(v, F::Asa);
    q.maxOccupancy = ValueAt(v, F::MaxOccupancy);
    q.maxAbandon = ValueAt(v, F::MaxAbandon);
    // An abandonment cap has meaning only under Erlang A, i.e. with patience.
    if (q.maxAbandon && q.model != Model::ErlangA) {
        throw RowError(RowRule::NeedsOther, F::MaxAbandon, F::Patience);
    }
}

// The planning question of the Erlang commands, checked input by input.
void BuildPlanning(BatchCommand command, const FieldValues& v, BatchQuestion& b) {
    Question& q = b.question;
    // A traffic row with agents asks a queue for the traffic they take.
    const bool queueTraffic = command == BatchCommand::Traffic && ValueAt(v, F::Agents);
    const bool queue =
        command == BatchCommand::Agents || command == BatchCommand::Queue || queueTraffic;
    // Traffic and Table solve for the traffic, so they read no traffic form.
    if (command != BatchCommand::Traffic && command != BatchCommand::Table) {
        q.traffic = ReadTraffic(v, b.trafficField);
    }
    switch (command) {
    case BatchCommand::Channels:
        q.goal = Goal::Count;
        break;
    case BatchCommand::Traffic:
    case BatchCommand::Table:
        q.goal = Goal::Traffic;
        // The agents count stands in for channels, so a row may not give both. This branch reads
        // no per-user value.
        if (queueTraffic) {
            if (ValueAt(v, F::Channels)) {
                throw RowError(RowRule::NotBoth, F::Agents, F::Channels);
            }
            q.channels = *ValueAt(v, F::Agents);
            break;
        }
        q.channels = Need(v, F::Channels);
        q.perUser = ValueAt(v, F::PerUser);
        // The negated form also rejects NaN. Example: channels 2.5 or 0 gives WholeChannel.
        if (command == BatchCommand::Table &&
            !(q.channels >= 1 && q.channels == std::floor(q.channels))) {
            throw RowError(RowRule::WholeChannel, F::Channels);
        }
        break;
    case BatchCommand::Blocking:
        q.goal = Goal::Figures;
        q.channels = Need(v, F::Channels);
        break;
    case BatchCommand::Queue:
        q.goal = Goal::Figures;
        q.channels = Need(v, F::Agents);
        break;
    // Agents solves for a count, as Channels does.
    default:
        q.goal = Goal::Count;
        break;
    }
    if (queue) {
        ReadQueue(v, b);
    } else {
        q.loss = ValueAt(v, F::Loss).value_or(0.05);
        ChooseModel(v, q);
    }
    // Only the first problem Check finds is reported for the row.
    const std::vector<planner::DomainError> problems = Check(q);
    if (!problems.empty()) {
        throw problems.front();
    }
    // The Erlangs result is discarded; the call is made so that a bad call or ccs conversion
    // throws here, at build time.
    if (q.traffic.form == TrafficForm::Calls || q.traffic.form == TrafficForm::Ccs) {
        (void)Erlangs(q.traffic); // the form's own checks
    }
}

// Declared here so BuildQuestion can call it before the definition below.
void Build(BatchCommand command, const FieldValues& v, BatchQuestion& b);

} // namespace

// The message comes from the rule. `field` is the column blamed; `other` is only named in the
// text.
RowError::RowError(RowRule rule, Field field, Field other)
    : Error(Why(rule, other)), rule_(rule), field_(field), other_(other) {}

FieldValues RowValues(BatchCommand command, const FieldValues& row, const FieldValues& batch) {
    return Merge(command, row, batch);
}

// b is filled in place so that b.trafficField, once ReadTraffic has set it, can map an engine
// complaint about the traffic back to the row's column. Example: a failing conversion of a ccs row
// is reported under ccs.
BatchQuestion BuildQuestion(BatchCommand command, const FieldValues& row,
                            const FieldValues& batch) {
    BatchQuestion b;
    b.command = command;
    try {
        Build(command, Merge(command, row, batch), b);
    } catch (const planner::DomainError& e) {
        throw FieldDomainError(FieldOf(e.input(), b.trafficField), e);
    }
    return b;
}

namespace {

// Patience, overflow and offered check their own inputs one by one; the other commands build a
// planner question.
void Build(BatchCommand command, const FieldValues& v, BatchQuestion& b) {
    using planner::CheckInput;
    switch (command) {
    case BatchCommand::Patience:
        b.abandoned = Need(v, F::Abandoned);
        b.meanWait = Need(v, F::MeanWait);
        CheckInput(Input::AbandonedShare, b.abandoned);
        CheckInput(Input::MeanWait, b.meanWait);
        return;
    case BatchCommand::Overflow:
        b.channels = Need(v, F::Channels);
        b.traffic = Need(v, F::Traffic);
        CheckInput(Input::Channels, b.channels);
        CheckInput(Input::Traffic, b.traffic);
        return;
    case BatchCommand::Offered:
        b.carried = Need(v, F::Carried);
        b.carriedOn = Need(v, F::Channels);
        b.retry = ValueAt(v, F::Retry).value_or(0);
        CheckInput(Input::Carried, b.carried);
        CheckInput(Input::CarriedOn, b.carriedOn);
        // The negated test catches NaN as well as values outside 0 to 1.
        if (!(b.retry >= 0 && b.retry <= 1)) {
            throw planner::DomainError(Input::Retry, planner::Rule::UnitRange, NAN, b.retry);
        }
        return;
    default:
        BuildPlanning(command, v, b);
        return;
    }
}

} // namespace

// The three fixed commands list their fields directly. The others map each engine input of the
// model, goal and traffic form back to a field.
std::vector<Field> UsedFields(const BatchQuestion& b) {
    switch (b.command) {
    case BatchCommand::Patience:
        return {F::Abandoned, F::MeanWait};
    case BatchCommand::Overflow:
        return {F::Channels, F::Traffic};
    case BatchCommand::Offered:
        return {F::Carried, F::Channels, F::Retry};
    default:
        break;
    }
    const Question& q = b.question;
    std::vector<Field> used;
    for (Input input : InputsOf(q.model, q.goal, q.traffic.form)) {
        used.push_back(FieldOf(input, b.trafficField));
    }
    // For loss models, a traffic answer is also given as users, which needs per-user.
    if (q.goal == Goal::Traffic && !IsQueue(q.model)) {
        used.push_back(F::PerUser); // the users the traffic carries
    }
    return used;
}

// Only exceptions derived from Error are kept in `failure`; anything else propagates to the
// caller.
BatchAnswer AnswerQuestion(const BatchQuestion& b) {
    BatchAnswer a;
    try {
        switch (b.command) {
        case BatchCommand::Patience:
            a.patience = PatienceOf(b.abandoned, b.meanWait);
            break;
        case BatchCommand::Overflow:
            a.moments = planner::Overflow(b.channels, b.traffic);
            break;
        case BatchCommand::Offered:
            a.offered = OfferedBehind(b.carried, b.carriedOn, b.retry);
            break;
        default:
            a.answer = Solve(b.question);
            break;
        }
    } catch (const Error&) {
        a.failure = std::current_exception();
    }
    return a;
}

} // namespace tavik::planning
