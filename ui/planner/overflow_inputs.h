// The planner's overflow routing form: the parcels of traffic on their
// primary groups, what to solve for, the overflow group or its target loss,
// and the method whose answer is shown in full. The window lays the widgets
// out in its own rows; this reads them into a question and marks the bad
// ones.
#pragma once

#include "tavik/planning/overflow.h"

#include <QObject>
#include <QString>

class QComboBox;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QWidget;

class OverflowInputs : public QObject {
    Q_OBJECT
public:
    // The widgets are made without a parent; the window's rows take them.
    explicit OverflowInputs(QObject* parent = nullptr);

    QWidget* parcelPane = nullptr; // the table with its buttons beneath
    QTableWidget* parcels = nullptr;
    QPushButton* addButton = nullptr;
    QPushButton* removeButton = nullptr;
    QComboBox* goalBox = nullptr; // the loss of the group, or the group for a loss
    QLineEdit* channels = nullptr;
    QLineEdit* loss = nullptr;
    QComboBox* methodBox = nullptr; // in kOverflowMethods' order

    void addParcel(double channels, double traffic);
    // The current parcel, or the last; one is always left.
    void removeParcel();

    tavik::planning::Goal goal() const;

    // Reads the question the form asks. Marks every bad cell and field and
    // returns why of the first, parcels first; empty when the question holds.
    QString read(tavik::planning::OverflowQuestion& q);

signals:
    void changed();

private:
    void addRow(const QString& channels, const QString& traffic);
    // Unmarks every cell and field.
    void unmark();
    void mark(int parcel, int column);
};
