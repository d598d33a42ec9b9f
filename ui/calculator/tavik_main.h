// The calculator window: five fields, two lookup buttons and the context
// menu. Its controls hold the calculator's state; the commands read and write
// them through the Fields interface.
#pragma once

#include "layout.h"
#include "mnemonics.h"
#include "tavik/calculator.h"

#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <vector>

class QAction;
class QFrame;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TAboutBox;
class TfrmMemo;
class PlannerWindow;

class TForm1 : public QWidget, public tavik::Fields {
    Q_OBJECT
public:
    explicit TForm1(QWidget* parent = nullptr);
    ~TForm1() override;

    // The memo window and About box the menu opens; created after this window.
    void setCompanions(TAboutBox* about, TfrmMemo* memo);
    // The planner window its menu item shows.
    void setPlanner(PlannerWindow* planner) { planner_ = planner; }

    // Controls, named as on the form.
    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QLabel* Label3 = nullptr;
    QLabel* Label4 = nullptr;
    QLabel* Label5 = nullptr;
    QFrame* Bevel1 = nullptr;
    QLineEdit* EditLoss = nullptr;
    QLineEdit* editPerUserErl = nullptr;
    QLineEdit* EditChannel = nullptr;
    QLineEdit* EditUserNo = nullptr;
    QLineEdit* EditErl = nullptr;
    QPushButton* btnCalERl = nullptr;
    QPushButton* btnCalChannel = nullptr;
    QMenu* PopupMenu1 = nullptr;
    QAction* Stayontop1 = nullptr;
    QAction* Memo1 = nullptr;
    QAction* Planner1 = nullptr;
    QAction* About1 = nullptr;
    QAction* Exit1 = nullptr;

    // tavik::Fields
    std::string Text(tavik::Field field) const override;
    void SetText(tavik::Field field, const std::string& text) override;
    bool Enabled(tavik::Button button) const override;
    void SetEnabled(tavik::Button button, bool enabled) override;
    std::string DecimalSeparator() const override;
    void ShowMessage(const std::string& text) override;

    // Event handlers.
    void EditErlEnter();
    void EditChannelEnter();
    void EditUserNoEnter();
    void btnCalERlClick();
    void btnCalChannelClick();
    void Stayontop1Click();
    void Memo1Click();
    void Planner1Click();
    void About1Click();
    void Exit1Click();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createControls();
    void createMenu();
    void createBindings();
    void scaleToFont();
    void readDecimalSeparator();

    void focusChanged(QWidget* now);
    bool ownsWidget(QObject* object) const;
    QLineEdit* edit(tavik::Field field) const;
    QPushButton* button(tavik::Button button) const;

    // A slot that runs the handler as an event handler: its errors go to
    // the error box.
    std::function<void()> bound(void (TForm1::*handler)());

    std::vector<Placement> placements_;
    Mnemonics mnemonics_;
    std::array<QLineEdit*, tavik::kFieldCount> edits_{};      // by Field
    std::array<QPushButton*, tavik::kButtonCount> buttons_{}; // by Button

    QPointer<QWidget> lastFocus_;
    QString separator_;
    TAboutBox* about_ = nullptr;
    TfrmMemo* memo_ = nullptr;
    PlannerWindow* planner_ = nullptr;
};
