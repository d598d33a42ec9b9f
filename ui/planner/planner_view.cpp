/*
 * Builds the planner's input form as a three-column grid, with a caption, an input and a unit on
 * each row, found by a string key. kFieldTexts supplies the caption, default number, unit and tip
 * for each number field. addField looks one of them up and adds a QLineEdit through addRow. addRow
 * records the row, keeps line edits in fields_ for field(), and forwards their text changes as the
 * view's changed signal. An event filter on each line edit turns Return or Enter into a move to
 * the next field.
 */
#include "planner_view.h"

#include "planner_messages.h"

#include <QCoreApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>

namespace {

// The planner's number fields; defaults are numbers, written with the
// locale's decimal mark.
const struct FieldText {
    // The key is how addField finds the entry, and it also becomes the input's object name and its
    // key in rows_ and fields_.
    const char* key;
    const char* caption;
    double value; // NaN for an empty field
    // Units not marked for translation, such as "s" or "", still pass through translate, which
    // returns the source text when no translation has them.
    const char* unit;
    const char* tip;
} kFieldTexts[] = {
    {"traffic", QT_TRANSLATE_NOOP("PlannerView", "话务量(&A)"), 10,
     QT_TRANSLATE_NOOP("PlannerView", "Erl"),
     QT_TRANSLATE_NOOP("PlannerView", "提供的话务量：爱尔兰数，或单位为 CCS 时的百秒呼")},
    {"calls", QT_TRANSLATE_NOOP("PlannerView", "呼叫数(&L)"), 360,
     QT_TRANSLATE_NOOP("PlannerView", "次"),
     QT_TRANSLATE_NOOP("PlannerView", "统计时段内到达的呼叫次数")},
    {"hold", QT_TRANSLATE_NOOP("PlannerView", "平均时长(&T)"), 180, "s",
     QT_TRANSLATE_NOOP("PlannerView", "每次呼叫的平均占用或处理时长（秒）")},
    {"period", QT_TRANSLATE_NOOP("PlannerView", "统计时段(&P)"), 3600, "s",
     QT_TRANSLATE_NOOP("PlannerView", "呼叫数所属的时段长度（秒）")},
    {"carried", QT_TRANSLATE_NOOP("PlannerView", "承载话务量(&D)"), 9,
     QT_TRANSLATE_NOOP("PlannerView", "Erl"),
     QT_TRANSLATE_NOOP("PlannerView", "现有线路上测得的承载话务量：由它推出提供的话务量")},
    {"carriedOn", QT_TRANSLATE_NOOP("PlannerView", "承载信道数(&H)"), 10,
     QT_TRANSLATE_NOOP("PlannerView", "条"),
     QT_TRANSLATE_NOOP("PlannerView", "测得承载话务量的线路的信道数，可为小数")},
    {"channels", QT_TRANSLATE_NOOP("PlannerView", "信道数(&N)"), 15,
     QT_TRANSLATE_NOOP("PlannerView", "条"),
     QT_TRANSLATE_NOOP("PlannerView", "信道（或座席）数，可为小数")},
    {"loss", QT_TRANSLATE_NOOP("PlannerView", "呼损率(&G)"), 0.01, "",
     QT_TRANSLATE_NOOP("PlannerView", "允许的呼损率（服务等级），0 到 1 之间")},
    {"retry", QT_TRANSLATE_NOOP("PlannerView", "重试率(&R)"), 0.5, "",
     QT_TRANSLATE_NOOP("PlannerView", "被阻塞的呼叫再次尝试的比例，0 到 1 之间")},
    {"sources", QT_TRANSLATE_NOOP("PlannerView", "源数(&O)"), 100,
     QT_TRANSLATE_NOOP("PlannerView", "个"),
     QT_TRANSLATE_NOOP("PlannerView", "有限的话务源（用户）数，Engset 模型")},
    {"answerTime", QT_TRANSLATE_NOOP("PlannerView", "应答时限(&W)"), 20, "s",
     QT_TRANSLATE_NOOP("PlannerView", "服务水平所指的应答时间（秒）")},
    {"serviceLevel", QT_TRANSLATE_NOOP("PlannerView", "服务水平目标(&V)"), 0.8, "",
     QT_TRANSLATE_NOOP("PlannerView", "在应答时限内接通的呼叫比例目标")},
    {"asa", QT_TRANSLATE_NOOP("PlannerView", "平均应答时间目标(&Q)"), NAN, "s",
     QT_TRANSLATE_NOOP("PlannerView", "平均应答时间的上限（秒），可不填")},
    {"maxOccupancy", QT_TRANSLATE_NOOP("PlannerView", "最大占用率(&X)"), NAN, "",
     QT_TRANSLATE_NOOP("PlannerView", "座席占用率的上限，可不填")},
    {"patience", QT_TRANSLATE_NOOP("PlannerView", "平均耐心时间(&C)"), 300, "s",
     QT_TRANSLATE_NOOP("PlannerView", "呼叫者挂机放弃前平均愿意等待的时间（秒）")},
    {"maxAbandon", QT_TRANSLATE_NOOP("PlannerView", "最大放弃率(&F)"), NAN, "",
     QT_TRANSLATE_NOOP("PlannerView", "等待中挂机放弃的呼叫比例上限，可不填")},
    {"shrinkage", QT_TRANSLATE_NOOP("PlannerView", "缩减率(&K)"), 0.3, "",
     QT_TRANSLATE_NOOP("PlannerView", "排班时扣除的比例（休息、培训、缺勤）")},
};

// Uses the same "PlannerView" context as the QT_TRANSLATE_NOOP marks in kFieldTexts, so the
// lookups match.
QString Translated(const char* text) {
    return QCoreApplication::translate("PlannerView", text);
}

} // namespace

void FormRow::setVisible(bool visible) const {
    // All three widgets change together, so a hidden row leaves no stray caption or unit behind.
    label->setVisible(visible);
    input->setVisible(visible);
    unit->setVisible(visible);
}

FormRow AddFormRow(QGridLayout* grid, const QString& key, const QString& caption, QWidget* input,
                   const QString& unit, const QString& tip) {
    // Each call places its widgets on the grid's next row, below the rows already added.
    const int row = grid->rowCount();
    auto* label = new QLabel(caption);
    // The letter reaches the widget that takes the focus: a pane's proxy
    // (the parcel table, the open button), as a pane itself takes none.
    label->setBuddy(input->focusProxy() ? input->focusProxy() : input);
    auto* unitLabel = new QLabel(unit);
    // The object name is set to the key, so the input can be found by it.
    input->setToolTip(tip);
    input->setObjectName(key);
    grid->addWidget(label, row, 0);
    grid->addWidget(input, row, 1);
    grid->addWidget(unitLabel, row, 2);
    // The labels are created without a parent; adding them to the grid reparents them to the
    // layout's widget.
    return {label, input, unitLabel};
}

// answer_ is a reference, so the AnswerPane must outlive the view.
PlannerView::PlannerView(AnswerPane& answer, QWidget* parent)
    : QWidget(parent), answer_(answer), grid_(new QGridLayout(this)) {
    // Level with the rows above and below the page, which are the window's.
    grid_->setContentsMargins(0, 0, 0, 0);
}

// Returns nullptr for an unknown key, and also for a row whose input is not a line edit.
QLineEdit* PlannerView::field(const QString& key) const {
    const auto it = fields_.find(key);
    return it == fields_.end() ? nullptr : it->second;
}

void PlannerView::addRow(const QString& key, const QString& caption, QWidget* input,
                         const QString& unit, const QString& tip) {
    rows_[key] = AddFormRow(grid_, key, caption, input, unit, tip);
    // Only line edits are filtered and forwarded; any other input must report its own changes.
    if (auto* edit = qobject_cast<QLineEdit*>(input)) {
        fields_[key] = edit;
        edit->installEventFilter(this);
        // changed fires on every edit, including programmatic ones, so listeners recompute as the
        // planner types.
        connect(edit, &QLineEdit::textChanged, this, &PlannerView::changed);
    }
}

void PlannerView::addField(const char* key) {
    // A key not in kFieldTexts adds no row.
    for (const FieldText& e : kFieldTexts) {
        if (qstrcmp(e.key, key) == 0) {
            // Fifteen significant digits write the defaults as plain numbers, for example 0.01 as
            // "0.01" (or "0,01") and 3600 as "3600". NaN defaults, such as asa, start empty.
            const QString text =
                std::isnan(e.value) ? QString() : PlannerMessages::Number(e.value, 'g', 15);
            addRow(QLatin1String(e.key), Translated(e.caption), new QLineEdit(text),
                   Translated(e.unit), Translated(e.tip));
            return;
        }
    }
}

bool PlannerView::eventFilter(QObject* watched, QEvent* event) {
    // Only key presses reaching a line edit are handled; the other keys and events pass on.
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit*>(watched)) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            focusNextChild(); // Enter moves on, as Tab does
            // Returning true consumes the key, so the line edit never sees Return or Enter.
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
