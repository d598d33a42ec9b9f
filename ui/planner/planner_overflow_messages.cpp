// The overflow routing's words: the methods' names, a parcel's problems and
// why a method has no answer, from the errors' types and facts.
#include "planner_messages.h"

using tavik::planning::OverflowMethod;

namespace {

QString Limit(double v) {
    return PlannerMessages::Number(v, 'g', 15);
}

} // namespace

QString PlannerMessages::MethodTitle(OverflowMethod m) {
    switch (m) {
    case OverflowMethod::EquivalentRandom:
        return tr("等效随机法 (ERT)");
    case OverflowMethod::Rapp:
        return tr("Rapp 近似");
    case OverflowMethod::Hayward:
        return tr("Hayward 近似");
    case OverflowMethod::Exact:
        break;
    }
    return tr("精确法（马尔可夫链）");
}

QString PlannerMessages::MethodName(OverflowMethod m) {
    switch (m) {
    case OverflowMethod::EquivalentRandom:
        return tr("等效随机法");
    case OverflowMethod::Rapp:
        return tr("Rapp");
    case OverflowMethod::Hayward:
        return tr("Hayward");
    case OverflowMethod::Exact:
        break;
    }
    return tr("精确法");
}

QString PlannerMessages::ParcelProblem(int parcel, const QString& why) {
    return tr("第 %1 个分组：%2").arg(parcel + 1).arg(why);
}

QString PlannerMessages::OverflowRefusal(const tavik::planning::OverflowInputError& e) {
    using tavik::planning::OverflowField;
    if (e.field() == OverflowField::Parcel) {
        return ParcelProblem(e.parcel(), Refusal(e));
    }
    if (e.field() == OverflowField::OverflowChannels) {
        return Refusal(e, tr("溢出信道数"));
    }
    return Refusal(e);
}

QString PlannerMessages::MethodFailure(const std::exception_ptr& error) {
    namespace pl = tavik::planner;
    try {
        std::rethrow_exception(error);
    } catch (const pl::TooManyStates& e) {
        return tr("状态过多（%1 个，上限 %2）").arg(Limit(e.states()), Limit(e.limit()));
    } catch (const pl::ParcelCount& e) {
        return tr("至多 %1 个分组").arg(Limit(e.limit()));
    } catch (const pl::DomainError& e) {
        if (e.rule() == pl::Rule::Peaked) {
            return tr("平滑话务");
        }
        if (e.rule() == pl::Rule::Whole) {
            return tr("分组信道数须为整数");
        }
        return Refusal(e);
    } catch (const pl::UnreachableTarget& e) {
        return Shortfall(e);
    } catch (...) {
        return Failure();
    }
}
