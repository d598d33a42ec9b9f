// The planner's fields: which input each is, reading them, and marking the
// bad ones with the reason of the first.
#include "answer_pane.h"
#include "planner_messages.h"
#include "planner_view.h"
#include "question_view.h"
#include "tavik/planning/catalogue.h"
#include "tavik/planning/number_text.h"
#include "tavik/planning/planner_form.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QStyle>

#include <limits>
#include <optional>
#include <vector>

namespace planning = tavik::planning;
using planning::Input;

// Traffic is typed in one of two fields picked by the unit box: index 1 reads "calls", any other
// "traffic"; every other input uses its window key from the planning catalogue.
QString QuestionView::fieldOf(Input input) const {
    if (input == Input::Traffic) {
        return unitBox->currentIndex() == 1 ? QStringLiteral("calls") : QStringLiteral("traffic");
    }
    const std::string_view key = planning::EntryOf(input).window;
    return QString::fromLatin1(key.data(), static_cast<qsizetype>(key.size()));
}

// Restyles only edits whose invalid property changes; unpolish and polish make a style sheet that
// selects on the property take the new value. Keys absent from bad count as valid.
void PlannerView::markFields(const std::map<QString, bool>& bad) {
    for (const auto& [key, edit] : fields_) {
        const auto it = bad.find(key);
        const bool invalid = it != bad.end() && it->second;
        if (edit->property("invalid").toBool() != invalid) {
            edit->setProperty("invalid", invalid);
            edit->style()->unpolish(edit);
            edit->style()->polish(edit);
        }
    }
}

// An empty field gives a Missing message unless optional, and then q is untouched. A locale mark
// other than ',' or '.' becomes '.', while ',' is passed to ReadNumber as its mark; TooLarge has
// its own message, any other number fault reads as not a number.
std::optional<QString> PlannerView::readField(const QString& key, Input input, bool optional,
                                              planning::Question& q) const {
    const QString text = fields_.at(key)->text().trimmed();
    if (text.isEmpty()) {
        return optional ? std::nullopt : std::optional(PlannerMessages::Missing(input));
    }
    // The grammar of erlangb's options and cells, with the locale's mark.
    const QString mark = QLocale().decimalPoint();
    const bool comma = mark == QLatin1String(",");
    QString typed = text;
    if (!comma && mark != QLatin1String(".")) {
        typed.replace(mark, QLatin1String("."));
    }
    try {
        const bool count = planning::EntryOf(planning::FieldOf(input)).count;
        planning::SetValue(q, input,
                           planning::ReadNumber(typed.toStdString(), count, comma ? ',' : '.'));
    } catch (const planning::NumberError& e) {
        return e.fault() == planning::NumberFault::TooLarge ? PlannerMessages::TooLarge(input)
                                                            : PlannerMessages::NotANumber(input);
    }
    return std::nullopt;
}

// Walks inOrder rather than the map, so the status shows the first faulty field in form order, not
// the lowest Input value.
bool PlannerView::reportProblems(const std::map<Input, QString>& problems,
                                 const std::vector<std::pair<Input, QString>>& inOrder) {
    std::map<QString, bool> bad;
    QString first;
    for (const auto& [input, key] : inOrder) {
        if (const auto it = problems.find(input); it != problems.end()) {
            bad[key] = true;
            if (first.isEmpty()) {
                first = it->second;
            }
        }
    }
    markFields(bad);
    if (first.isEmpty()) {
        return true;
    }
    // The last answer stays until the inputs are valid again, greyed so that
    // it does not pass for theirs: the mark and the status line say what to
    // mend.
    answer_.say(first);
    answer_.setStale(true);
    return false;
}

// Starts from the form's current question and reads each input its model, goal and traffic form
// need, letting a field stay empty where MayStayEmpty allows; Check's refusals go only to inputs
// that read cleanly.
bool QuestionView::readInputs(planning::Question& q) {
    q = question();
    std::vector<std::pair<Input, QString>> inOrder;
    std::map<Input, QString> problems; // by input, the first said in the form's order
    for (const Input input : planning::InputsOf(q.model, q.goal, q.traffic.form)) {
        inOrder.emplace_back(input, fieldOf(input));
        if (auto problem =
                readField(fieldOf(input), input, planning::MayStayEmpty(input, q.goal), q)) {
            problems[input] = *problem;
        }
    }
    for (const tavik::planner::DomainError& e : planning::Check(q)) {
        problems.try_emplace(e.input(), PlannerMessages::Refusal(e));
    }
    return reportProblems(problems, inOrder);
}
