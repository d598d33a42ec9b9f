// The planner window's words for the planning layer's facts: each input's
// name, the rule it breaks, the target that cannot be met. Through tr(), so
// they follow the window's language.
#pragma once

#include "tavik/planning/input_file.h"
#include "tavik/planning/interval_reader.h"
#include "tavik/planning/overflow.h"
#include "tavik/planning/question.h"

#include <QCoreApplication>
#include <QString>

#include <exception>
#include <vector>

class PlannerMessages {
    Q_DECLARE_TR_FUNCTIONS(PlannerMessages)

public:
    // A number as the window writes it, the locale's decimal mark, no
    // grouping. 'f': that many decimals. 'g': that many significant digits,
    // as erlangb writes them, but the whole part in full below 1e16 and the
    // exponent unpadded: "0.001", "1e-5", "123456789", "7,83594e-12".
    static QString Number(double v, char format, int precision);

    // The input's name as the status line uses it: 话务量, "traffic".
    static QString InputName(tavik::planning::Input input);

    static QString Refusal(const tavik::planner::DomainError& e);
    // The same of the input called name (the overflow group's channels).
    static QString Refusal(const tavik::planner::DomainError& e, const QString& name);
    static QString Shortfall(const tavik::planner::UnreachableTarget& e);
    // Any other failure of a solve: a defect, said as one.
    static QString Failure();

    static QString NotANumber(tavik::planning::Input input);
    // A number past the range of a double.
    static QString TooLarge(tavik::planning::Input input);
    static QString Missing(tavik::planning::Input input);

    // Overflow routing (planner_overflow_messages.cpp). A method as the
    // method box lists it, and as the answers and the table name it.
    static QString MethodTitle(tavik::planning::OverflowMethod m);
    static QString MethodName(tavik::planning::OverflowMethod m);
    // What is wrong with parcel (from 0), said of its number from 1.
    static QString ParcelProblem(int parcel, const QString& why);
    static QString OverflowRefusal(const tavik::planning::OverflowInputError& e);
    // Briefly, why a method has no answer: its error's type and facts.
    static QString MethodFailure(const std::exception_ptr& error);

    // The day plan (planner_day_messages.cpp). A file that cannot be read.
    static QString FileProblem(const tavik::planning::FileError& e, const QString& path);
    // The rows' faults one a line, as "FILE:LINE: column NAME: why", then
    // how many more rows were bad.
    static QString DayFaults(const std::vector<tavik::planning::IntervalFault>& faults,
                             std::size_t bad, const QString& file);
    // Why the staffing failed: an interval's error with its line, or a defect.
    static QString DayFailure(const std::exception_ptr& failure, const QString& file);
};
