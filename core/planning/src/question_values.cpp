// Where each input of a question is held: one slot each, read by ValueOf
// and written by SetValue.
#include "tavik/planning/question.h"

#include <iterator>

namespace tavik::planning {

namespace {

double Plain(const std::optional<double>& v) {
    return v ? *v : kNone;
}

// A number of the question, or an optional one that NaN leaves out.
struct Slot {
    Input input;
    double (*get)(const Question&);
    void (*set)(Question&, double);
};

#define TAVIK_SLOT(input, member)                                                                  \
    Slot {                                                                                         \
        Input::input, [](const Question& q) -> double { return q.member; },                        \
            [](Question& q, double v) { q.member = v; }                                            \
    }
#define TAVIK_OPTIONAL_SLOT(input, member)                                                         \
    Slot {                                                                                         \
        Input::input, [](const Question& q) { return Plain(q.member); },                           \
            [](Question& q, double v) { q.member = v; }                                            \
    }

const Slot kSlots[] = {
    TAVIK_SLOT(Traffic, traffic.erlangs),
    TAVIK_SLOT(Users, traffic.users),
    // With users it is a form of the traffic; else the users a traffic carries.
    Slot{Input::PerUser,
         [](const Question& q) {
             return q.traffic.form == TrafficForm::Users ? q.traffic.perUser : Plain(q.perUser);
         },
         [](Question& q, double v) {
             (q.traffic.form == TrafficForm::Users ? q.traffic.perUser : q.perUser.emplace()) = v;
         }},
    TAVIK_SLOT(Calls, traffic.calls),
    TAVIK_SLOT(HoldingTime, traffic.hold),
    TAVIK_SLOT(Period, traffic.period),
    TAVIK_SLOT(Ccs, traffic.ccs),
    TAVIK_SLOT(Channels, channels),
    TAVIK_SLOT(Agents, channels),
    TAVIK_SLOT(Loss, loss),
    TAVIK_SLOT(Retry, retry),
    TAVIK_SLOT(Sources, sources),
    TAVIK_SLOT(HandlingTime, handlingTime),
    TAVIK_OPTIONAL_SLOT(AnswerTime, answerTime),
    TAVIK_OPTIONAL_SLOT(ServiceLevel, serviceLevel),
    TAVIK_OPTIONAL_SLOT(Asa, asa),
    TAVIK_OPTIONAL_SLOT(MaxOccupancy, maxOccupancy),
    TAVIK_SLOT(Shrinkage, shrinkage),
    TAVIK_SLOT(Patience, patience),
    TAVIK_OPTIONAL_SLOT(MaxAbandon, maxAbandon),
    TAVIK_SLOT(Carried, traffic.carried),
    TAVIK_SLOT(CarriedOn, traffic.carriedOn),
};

#undef TAVIK_SLOT
#undef TAVIK_OPTIONAL_SLOT

const Slot* SlotOf(Input input) {
    for (const Slot& s : kSlots) {
        if (s.input == input) {
            return &s;
        }
    }
    return nullptr; // an input a question does not hold: the overflow's, measurements
}

} // namespace

double ValueOf(const Question& q, Input input) {
    const Slot* s = SlotOf(input);
    return s ? s->get(q) : kNone;
}

void SetValue(Question& q, Input input, double value) {
    if (const Slot* s = SlotOf(input)) {
        s->set(q, value);
    }
}

} // namespace tavik::planning
