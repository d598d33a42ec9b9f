/*
 * Builds the overflow form's widgets without parents, starting with two parcels, and reads their
 * text into an OverflowQuestion. read() first clears every mark. It then reads each parcel cell
 * and the one field the goal needs, marking cells through their background and fields through an
 * "invalid" property the style sheet picks up; the engine's checks then mark more. Only the first
 * problem found is returned, so parcel faults come before the field's. Table edits, added or
 * removed rows and both combo boxes emit changed().
 */
#include "overflow_inputs.h"

#include "planner_messages.h"
#include "tavik/numbers.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QStyle>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <optional>

namespace planning = tavik::planning;
using planning::Input;
using planning::OverflowField;

namespace {

// The background of a bad cell, as a bad field's (the window's style sheet).
const QColor kBad(0xff, 0xd6, 0xd6);

// The column of a parcel's input.
int ColumnOf(Input input) {
    // Traffic is column 1 and every other input is column 0, matching the header order of channels
    // then traffic.
    return input == Input::Traffic ? 1 : 0;
}

void SetInvalid(QLineEdit* edit, bool invalid) {
    // Only a change repolishes: the style sheet reads the property when the widget is polished, so
    // unpolish then polish makes the new value show.
    if (edit->property("invalid").toBool() != invalid) {
        edit->setProperty("invalid", invalid);
        edit->style()->unpolish(edit);
        edit->style()->polish(edit);
    }
}

// A number as typed, in the locale's decimal mark; empty when it is none.
std::optional<double> Read(const QString& typed, bool& tooLarge) {
    tooLarge = false;
    try {
        const tavik::Extended value =
            tavik::ReadReal(typed.trimmed().toStdString(), QLocale().decimalPoint().toStdString());
        // The value is still in extended precision here, so a number such as 1e400 is caught
        // before it is narrowed to double; both signs are bounded.
        if (value > std::numeric_limits<double>::max() ||
            value < -std::numeric_limits<double>::max()) {
            tooLarge = true;
            return std::nullopt;
        }
        return static_cast<double>(value);
    } catch (const tavik::EConvertError&) {
        return std::nullopt;
    }
}

// Why a typed number cannot be read, or empty with value set.
QString ReadInto(const QString& typed, Input input, double& value) {
    // Blank text, spaces only included, gets its own message rather than "not a number".
    if (typed.trimmed().isEmpty()) {
        return PlannerMessages::Missing(input);
    }
    bool tooLarge = false;
    const std::optional<double> v = Read(typed, tooLarge);
    if (!v) {
        return tooLarge ? PlannerMessages::TooLarge(input) : PlannerMessages::NotANumber(input);
    }
    // value is written only on success, so a bad entry leaves the question's member as it was.
    value = *v;
    return {};
}

} // namespace

OverflowInputs::OverflowInputs(QObject* parent) : QObject(parent) {
    parcels = new QTableWidget(0, 2);
    parcels->setObjectName(QStringLiteral("parcelTable"));
    parcels->setHorizontalHeaderLabels({tr("信道数"), tr("话务量 (Erl)")});
    // Fixed rows keep every row at defaultSectionSize, which the minimum height below counts on.
    parcels->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    parcels->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    // Tab leaves the table for the next widget instead of walking its cells.
    parcels->setTabKeyNavigation(false);
    // Three parcels, the exact chain's most, without scrolling.
    parcels->setMinimumHeight(parcels->horizontalHeader()->sizeHint().height() +
                              3 * parcels->verticalHeader()->defaultSectionSize() +
                              2 * parcels->frameWidth() + 2);
    addButton = new QPushButton(tr("添加分组(&A)"));
    removeButton = new QPushButton(tr("删除分组(&D)"));
    addButton->setObjectName(QStringLiteral("addParcel"));
    removeButton->setObjectName(QStringLiteral("removeParcel"));
    parcelPane = new QWidget;
    auto* pane = new QVBoxLayout(parcelPane);
    pane->setContentsMargins(0, 0, 0, 0);
    pane->addWidget(parcels);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(addButton);
    buttons->addWidget(removeButton);
    buttons->addStretch();
    pane->addLayout(buttons);
    // Each addParcel emits changed() here, before any outside slot can be connected.
    addParcel(10, 8);
    addParcel(14, 12);
    connect(parcels, &QTableWidget::itemChanged, this, &OverflowInputs::changed);
    connect(addButton, &QPushButton::clicked, this, [this] {
        // A copy of the last, the likeliest start for the next.
        const int last = parcels->rowCount() - 1;
        // The text is copied as typed, so an unreadable entry is copied too; one row always
        // remains, so last is at least 0.
        addRow(parcels->item(last, 0)->text(), parcels->item(last, 1)->text());
        parcels->setCurrentCell(last + 1, 0);
    });
    connect(removeButton, &QPushButton::clicked, this, &OverflowInputs::removeParcel);

    goalBox = new QComboBox;
    goalBox->addItems({tr("溢出群的呼损率"), tr("满足目标的溢出信道数")});
    channels = new QLineEdit(PlannerMessages::Number(11, 'g', 15));
    loss = new QLineEdit(PlannerMessages::Number(0.01, 'g', 15));
    methodBox = new QComboBox;
    for (const planning::OverflowMethod m : planning::kOverflowMethods) {
        methodBox->addItem(PlannerMessages::MethodTitle(m));
    }
    connect(goalBox, &QComboBox::currentIndexChanged, this, &OverflowInputs::changed);
    connect(methodBox, &QComboBox::currentIndexChanged, this, &OverflowInputs::changed);
}

void OverflowInputs::addParcel(double n, double a) {
    addRow(PlannerMessages::Number(n, 'g', 15), PlannerMessages::Number(a, 'g', 15));
}

void OverflowInputs::addRow(const QString& n, const QString& a) {
    // Blocking keeps the two setItem calls from each emitting itemChanged; one changed() is
    // emitted at the end instead.
    const QSignalBlocker block(parcels);
    const int row = parcels->rowCount();
    parcels->insertRow(row);
    parcels->setItem(row, 0, new QTableWidgetItem(n));
    parcels->setItem(row, 1, new QTableWidgetItem(a));
    for (int c = 0; c < 2; ++c) {
        parcels->item(row, c)->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    }
    // Remove is disabled at one row, so at least one parcel always exists, which the add button's
    // copy of the last row needs.
    removeButton->setEnabled(parcels->rowCount() > 1);
    emit changed();
}

void OverflowInputs::removeParcel() {
    if (parcels->rowCount() <= 1) {
        return;
    }
    const int current = parcels->currentRow();
    // With no current row, the last row goes.
    parcels->removeRow(current >= 0 ? current : parcels->rowCount() - 1);
    removeButton->setEnabled(parcels->rowCount() > 1);
    emit changed();
}

planning::Goal OverflowInputs::goal() const {
    return goalBox->currentIndex() == 1 ? planning::Goal::Count : planning::Goal::Figures;
}

void OverflowInputs::unmark() {
    // Changing a cell's background emits itemChanged, which is tied to changed(); blocking keeps
    // marking and unmarking from asking for another recompute.
    const QSignalBlocker block(parcels);
    for (int r = 0; r < parcels->rowCount(); ++r) {
        for (int c = 0; c < 2; ++c) {
            parcels->item(r, c)->setData(Qt::BackgroundRole, QVariant());
        }
    }
    SetInvalid(channels, false);
    SetInvalid(loss, false);
}

void OverflowInputs::mark(int parcel, int column) {
    const QSignalBlocker block(parcels);
    parcels->item(parcel, column)->setBackground(kBad);
}

QString OverflowInputs::read(planning::OverflowQuestion& q) {
    unmark();
    q.goal = goal();
    // An index of -1, which a box with no current item gives, is clamped to the first method.
    q.method = planning::kOverflowMethods[static_cast<std::size_t>(
        std::clamp(methodBox->currentIndex(), 0, 3))];
    QString first;
    // Only the first reason is kept, so the order of the reads below decides which message the
    // planner sees.
    const auto note = [&first](const QString& why) {
        if (first.isEmpty()) {
            first = why;
        }
    };
    // The parcels are rebuilt on every read, each starting as a default parcel, so rows removed
    // since the last read leave nothing behind.
    q.parcels.assign(static_cast<std::size_t>(parcels->rowCount()), {});
    for (int r = 0; r < parcels->rowCount(); ++r) {
        planning::OverflowParcel& p = q.parcels[static_cast<std::size_t>(r)];
        for (const auto& [input, value] :
             {std::pair{Input::Channels, &p.channels}, std::pair{Input::Traffic, &p.traffic}}) {
            const QString why = ReadInto(parcels->item(r, ColumnOf(input))->text(), input, *value);
            if (!why.isEmpty()) {
                mark(r, ColumnOf(input));
                note(PlannerMessages::ParcelProblem(r, why));
            }
        }
    }
    // Only the field the goal uses is read: the target loss when solving for a count, the channel
    // count otherwise. The hidden field is neither read nor marked.
    QLineEdit* field = q.goal == planning::Goal::Count ? loss : channels;
    const Input input = q.goal == planning::Goal::Count ? Input::Loss : Input::Channels;
    if (const QString why =
            ReadInto(field->text(), input, q.goal == planning::Goal::Count ? q.loss : q.channels);
        !why.isEmpty()) {
        SetInvalid(field, true);
        note(why);
    }
    // A value that could not be read stands as 0 or the default, which the
    // checks accept: only the values read are marked again.
    for (const planning::OverflowInputError& e : planning::CheckOverflow(q)) {
        // A check on anything other than a parcel marks the goal's field, the only field read.
        if (e.field() == OverflowField::Parcel) {
            mark(e.parcel(), ColumnOf(e.input()));
        } else {
            SetInvalid(field, true);
        }
        note(PlannerMessages::OverflowRefusal(e));
    }
    return first;
}
