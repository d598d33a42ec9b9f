// The planner window's words for the planning layer's facts: each input's
// name, the rule it breaks, the target that cannot be met. Through tr(), so
// they follow the window's language.
#pragma once

#include "tavik/planning/question.h"

#include <QCoreApplication>
#include <QString>

class PlannerMessages {
    Q_DECLARE_TR_FUNCTIONS(PlannerMessages)

public:
    // A number as the window writes it: the locale's decimal mark, no grouping.
    static QString Number(double v, char format, int precision);

    // The input's name as the status line uses it: 话务量, "traffic".
    static QString InputName(tavik::planning::Input input);

    static QString Refusal(const tavik::planner::DomainError& e);
    static QString Shortfall(const tavik::planner::UnreachableTarget& e);
    // Any other failure of a solve: a defect, said as one.
    static QString Failure();

    static QString NotANumber(tavik::planning::Input input);
    // A number past the range of a double.
    static QString TooLarge(tavik::planning::Input input);
    static QString Missing(tavik::planning::Input input);
};
