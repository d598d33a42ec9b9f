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

namespace {

// The inputs that give a question's traffic in its form.
std::vector<Input> TrafficInputs(TrafficForm form, bool queue) {
    switch (form) {
    case TrafficForm::Erlangs:
        return {Input::Traffic};
    case TrafficForm::Users:
        return {Input::Users, Input::PerUser};
    case TrafficForm::Calls:
        // A queue's calls are held for its handling time.
        return queue ? std::vector<Input>{Input::Calls, Input::Period}
                     : std::vector<Input>{Input::Calls, Input::HoldingTime, Input::Period};
    case TrafficForm::Ccs:
        return {Input::Ccs};
    case TrafficForm::Carried:
        return {Input::Carried, Input::CarriedOn};
    }
    return {};
}

} // namespace

std::vector<Input> InputsOf(Model model, Goal goal, TrafficForm form) {
    const bool queue = IsQueue(model);
    std::vector<Input> inputs;
    if (goal != Goal::Traffic) {
        inputs = TrafficInputs(form, queue);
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
    if (queue && goal == Goal::Traffic) {
        inputs.push_back(Input::Period); // the calls per period the traffic is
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
        if (goal != Goal::Figures) {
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
    // A service level is measured at an answer time: without one it is no target.
    const bool targets = IsQueue(q.model) && q.goal != Goal::Figures;
    if (targets && q.serviceLevel && !q.answerTime) {
        problems.emplace_back(Input::ServiceLevel, planner::Rule::NeedsAnswerTime);
    }
    // Staffing with no target at all would only find the smallest stable
    // queue, and no traffic would be the largest: the service level's place
    // is where a target is asked for.
    if (targets && !q.serviceLevel && !q.asa && !q.maxOccupancy &&
        !(q.model == Model::ErlangA && q.maxAbandon)) {
        problems.emplace_back(Input::ServiceLevel, planner::Rule::TargetRequired);
    }
    return problems;
}

} // namespace tavik::planning
