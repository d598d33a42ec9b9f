// The About box: the program's name, version and maker, shown modally.
#pragma once

#include "dialog.h"

class QFrame;
class QLabel;
class QPushButton;

// A fixed-size modal dialog whose controls are public members, each also given an object name
// matching its member name.
class TAboutBox : public TFixedDialog {
    Q_OBJECT
public:
    explicit TAboutBox(QWidget* parent = nullptr);

    QFrame* Panel1 = nullptr;
    QLabel* ProgramIcon = nullptr;
    QLabel* ProductName = nullptr;
    QLabel* Version = nullptr;
    QLabel* Copyright = nullptr;
    QLabel* Comments = nullptr;
    QPushButton* OKButton = nullptr;

    void OKButtonClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    // Set by the first showing; later showings skip the centring in showEvent and open where the
    // box was left.
    bool placed_ = false;
};
