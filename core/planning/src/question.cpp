// A question's traffic, its inputs and their own domains.
#include "tavik/planning/question.h"
#include "tavik/planner/erlang_a.h"
#include "tavik/planner/inputs.h"
#include "tavik/planner/offered.h"
#include "tavik/planner/traffic.h"
#include "tavik/planning/catalogue.h"

namespace tavik::planning {

double Erlangs(const TrafficGiven& t) {
    switch (t.form) {
    case TrafficForm::Users:
        return t.users * t.perUser;
    case TrafficForm::Calls:
        return planner::TrafficFromCalls(t.calls, t.hold, t.period);
    case TrafficForm::Ccs:
        return planner::TrafficFromCcs(t.ccs);
    case TrafficForm::Carried:
        try {
            return planner::OfferedFromCarried(t.carriedOn, t.carried).offeredTraffic;
        } catch (const planner::DomainError& e) {
            if (e.input() != Input::Channels) {
                throw;
            }
            // The channel count of the measurement, not of the question.
            throw planner::DomainError(Input::CarriedOn, e.rule(), e.limit(), e.value());
        }
    case TrafficForm::Erlangs:
        break;
    }
    return t.erlangs;
}

double PatienceOf(double abandonedShare, double meanWait) {
    return planner::PatienceFromData(abandonedShare, meanWait);
}

std::vector<Input> InputsOf(Model model, Goal goal, TrafficForm form) {
    const bool queue = IsQueue(model);
    std::vector<Input> inputs;
    if (queue || goal != Goal::Traffic) {
        switch (form) {
        case TrafficForm::Erlangs:
            inputs.push_back(Input::Traffic);
            break;
        case TrafficForm::Users:
            inputs.push_back(Input::Users);
            inputs.push_back(Input::PerUser);
            break;
        case TrafficForm::Calls:
            // A queue's calls are held for its handling time.
            inputs.push_back(Input::Calls);
            if (!queue) {
                inputs.push_back(Input::HoldingTime);
            }
            inputs.push_back(Input::Period);
            break;
        case TrafficForm::Ccs:
            inputs.push_back(Input::Ccs);
            break;
        case TrafficForm::Carried:
            inputs.push_back(Input::Carried);
            inputs.push_back(Input::CarriedOn);
            break;
        }
    }
    if (queue) {
        inputs.push_back(Input::HandlingTime);
    }
    if (model == Model::ErlangA) {
        inputs.push_back(Input::Patience);
    }
    if (goal != Goal::Count) {
        inputs.push_back(queue ? Input::Agents : Input::Channels);
    }
    if (!queue && goal != Goal::Figures) {
        inputs.push_back(Input::Loss);
    }
    if (model == Model::Retry) {
        inputs.push_back(Input::Retry);
    }
    if (model == Model::Engset) {
        inputs.push_back(Input::Sources);
    }
    if (queue) {
        inputs.push_back(Input::AnswerTime);
        if (goal == Goal::Count) {
            for (Input target : {Input::ServiceLevel, Input::Asa, Input::MaxOccupancy}) {
                inputs.push_back(target);
            }
            if (model == Model::ErlangA) {
                inputs.push_back(Input::MaxAbandon);
            }
        }
        inputs.push_back(Input::Shrinkage);
    }
    return inputs;
}

double ValueOf(const Question& q, Input input) {
    const auto optional = [](const std::optional<double>& v) { return v ? *v : kNone; };
    switch (input) {
    case Input::Traffic:
        return q.traffic.erlangs;
    case Input::Users:
        return q.traffic.users;
    case Input::PerUser:
        return q.traffic.form == TrafficForm::Users ? q.traffic.perUser : optional(q.perUser);
    case Input::Calls:
        return q.traffic.calls;
    case Input::HoldingTime:
        return q.traffic.hold;
    case Input::Period:
        return q.traffic.period;
    case Input::Ccs:
        return q.traffic.ccs;
    case Input::Channels:
    case Input::Agents:
        return q.channels;
    case Input::Loss:
        return q.loss;
    case Input::Retry:
        return q.retry;
    case Input::Sources:
        return q.sources;
    case Input::HandlingTime:
        return q.handlingTime;
    case Input::AnswerTime:
        return optional(q.answerTime);
    case Input::ServiceLevel:
        return optional(q.serviceLevel);
    case Input::Asa:
        return optional(q.asa);
    case Input::MaxOccupancy:
        return optional(q.maxOccupancy);
    case Input::Shrinkage:
        return q.shrinkage;
    case Input::Patience:
        return q.patience;
    case Input::MaxAbandon:
        return optional(q.maxAbandon);
    case Input::DailyMinutes:
    case Input::BusyHourShare:
    case Input::OfferedWithRetries:
    case Input::AbandonedShare:
    case Input::MeanWait:
    case Input::OverflowMean:
    case Input::OverflowVariance:
    case Input::Carried:
        return q.traffic.carried;
    case Input::CarriedOn:
        return q.traffic.carriedOn;
    case Input::OverflowMethod:
        break;
    }
    return kNone;
}

void SetValue(Question& q, Input input, double value) {
    switch (input) {
    case Input::Traffic:
        q.traffic.erlangs = value;
        break;
    case Input::Users:
        q.traffic.users = value;
        break;
    case Input::PerUser:
        (q.traffic.form == TrafficForm::Users ? q.traffic.perUser : q.perUser.emplace()) = value;
        break;
    case Input::Calls:
        q.traffic.calls = value;
        break;
    case Input::HoldingTime:
        q.traffic.hold = value;
        break;
    case Input::Period:
        q.traffic.period = value;
        break;
    case Input::Ccs:
        q.traffic.ccs = value;
        break;
    case Input::Channels:
    case Input::Agents:
        q.channels = value;
        break;
    case Input::Loss:
        q.loss = value;
        break;
    case Input::Retry:
        q.retry = value;
        break;
    case Input::Sources:
        q.sources = value;
        break;
    case Input::HandlingTime:
        q.handlingTime = value;
        break;
    case Input::AnswerTime:
        q.answerTime = value;
        break;
    case Input::ServiceLevel:
        q.serviceLevel = value;
        break;
    case Input::Asa:
        q.asa = value;
        break;
    case Input::MaxOccupancy:
        q.maxOccupancy = value;
        break;
    case Input::Shrinkage:
        q.shrinkage = value;
        break;
    case Input::Patience:
        q.patience = value;
        break;
    case Input::MaxAbandon:
        q.maxAbandon = value;
        break;
    case Input::DailyMinutes:
    case Input::BusyHourShare:
    case Input::OfferedWithRetries:
    case Input::AbandonedShare:
    case Input::MeanWait:
    case Input::OverflowMean:
    case Input::OverflowVariance:
    case Input::Carried:
        q.traffic.carried = value;
        break;
    case Input::CarriedOn:
        q.traffic.carriedOn = value;
        break;
    case Input::OverflowMethod:
        break;
    }
}

std::vector<planner::DomainError> Check(const Question& q) {
    std::vector<planner::DomainError> problems;
    for (Input input : InputsOf(q.model, q.goal, q.traffic.form)) {
        const double value = ValueOf(q, input);
        if (IsOptional(input) && std::isnan(value)) {
            continue;
        }
        try {
            planner::CheckInput(input, value);
        } catch (const planner::DomainError& e) {
            problems.push_back(e);
        }
    }
    // Staffing with no target at all would only find the smallest stable
    // queue: the service level's place is where a target is asked for.
    if (IsQueue(q.model) && q.goal == Goal::Count && !q.serviceLevel && !q.asa && !q.maxOccupancy &&
        !(q.model == Model::ErlangA && q.maxAbandon)) {
        problems.emplace_back(Input::ServiceLevel, planner::Rule::TargetRequired);
    }
    return problems;
}

} // namespace tavik::planning
