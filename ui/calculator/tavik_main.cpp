/*
 * Builds the calculator's main window and lets the tavik routines read and write its fields and
 * buttons through Text, SetText, Enabled, SetEnabled, DecimalSeparator and ShowMessage, addressed
 * by Field and Button. The constructor creates the controls from tables that also record each
 * control's design rectangle, then builds the popup menu, connects the handlers, scales all
 * recorded rectangles to the font in one pass and reads the locale's decimal separator. Every
 * handler runs through bound, so an exception it throws becomes an error box. An application-wide
 * event filter and the application's focusChanged signal give this window its right-release menu,
 * its mnemonics and its field-entry handlers; the destructor detaches both before the controls are
 * deleted.
 */
#include "tavik_main.h"

#include "Memo.h"
#include "about.h"
#include "application.h"
#include "glyphs.h"
#include "layout.h"
#include "planner_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QContextMenuEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QWindow>

using tavik::Button;
using tavik::Field;

namespace {

// The client area that a classic sizeable frame leaves of the 294 x 149
// window, at a text height of 13 pixels.
constexpr QRect kDesignClient(27, 68, 286, 122);

// edits_ and buttons_ are indexed by the enumerator's underlying value, so each enumerator must be
// a valid index there.
int Index(Field f) {
    return static_cast<int>(f);
}
int Index(Button b) {
    return static_cast<int>(b);
}

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Form1"));
    setWindowTitle(QStringLiteral("爱尔兰表"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    setWindowIcon(ProgramWindowIcon());
    setProperty(TApplication::kMenuOnRightRelease, true);
    SetFormFace(this);

    createControls();
    createMenu();
    createBindings();
    scaleToFont();
    readDecimalSeparator();
}

TForm1::~TForm1() {
    // The application-wide hooks must not reach this window while QWidget
    // deletes its controls.
    qApp->removeEventFilter(this);
    disconnect(qApp, nullptr, this, nullptr);
}

// Until this is called, the Memo and About menu items do nothing, since their handlers test for
// null.
void TForm1::setCompanions(TAboutBox* about, TfrmMemo* memo) {
    about_ = about;
    memo_ = memo;
}

void TForm1::createControls() {
    Bevel1 = new QFrame(this);
    Bevel1->setObjectName(QStringLiteral("Bevel1"));
    Bevel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    placements_.push_back({Bevel1, QRect(1, 31, 276, 76)});

    // Edit boxes first, in tab order, so that the labels can name them.
    const struct {
        QLineEdit** edit;
        Field field;
        const char* name;
        QRect design;
        const char* text;
        const char* hint;
    } edits[] = {
        {&EditLoss, Field::Loss, "EditLoss", QRect(47, 5, 57, 21), "0.05", "呼损率应<=0.5"},
        {&editPerUserErl, Field::PerUserTraffic, "editPerUserErl", QRect(220, 6, 48, 21), "0.02",
         ""},
        {&EditChannel, Field::Channels, "EditChannel", QRect(50, 63, 43, 21), "", "信道数应<=1474"},
        {&EditUserNo, Field::Users, "EditUserNo", QRect(223, 46, 48, 21), "", ""},
        {&EditErl, Field::Traffic, "EditErl", QRect(224, 74, 47, 21), "", ""},
    };
    // Each box is stored both in its named member and in edits_ under its Field, which is how
    // edit() and the tavik routines reach it.
    for (const auto& e : edits) {
        auto* box = new QLineEdit(QString::fromUtf8(e.text), this);
        box->setObjectName(QLatin1String(e.name));
        box->setToolTip(QString::fromUtf8(e.hint));
        // The window's own menu replaces the edit box's.
        box->setContextMenuPolicy(Qt::NoContextMenu);
        *e.edit = box;
        edits_[Index(e.field)] = box;
        placements_.push_back({box, e.design});
    }

    // The buttons start disabled; in this file only SetEnabled turns them on.
    const struct {
        QPushButton** button;
        Button role;
        const char* name;
        QRect design;
        const char* caption;
        const char* glyph;
    } buttons[] = {
        {&btnCalERl, Button::LookUpTraffic, "btnCalERl", QRect(104, 45, 75, 25), "&F查爱尔兰",
         ":/tavik/hand_right.xpm"},
        {&btnCalChannel, Button::LookUpChannels, "btnCalChannel", QRect(105, 77, 75, 25),
         "&R查信道数", ":/tavik/hand_left.xpm"},
    };
    for (const auto& b : buttons) {
        auto* push =
            new QPushButton(GlyphIcon(QLatin1String(b.glyph)), QString::fromUtf8(b.caption), this);
        push->setObjectName(QLatin1String(b.name));
        push->setEnabled(false);
        push->setAutoDefault(false);
        *b.button = push;
        buttons_[Index(b.role)] = push;
        placements_.push_back({push, b.design});
    }

    // focus is the edit that the label's mnemonic moves to; Label4 has none, and its caption has
    // no ampersand.
    const struct {
        QLabel** label;
        const char* name;
        QRect design;
        const char* caption;
        QLineEdit* focus;
    } labels[] = {
        {&Label1, "Label1", QRect(4, 11, 41, 13), "&H呼损率", EditLoss},
        {&Label2, "Label2", QRect(190, 77, 32, 13), "&ERL数", EditErl},
        {&Label3, "Label3", QRect(3, 67, 40, 13), "&X信道数", EditChannel},
        {&Label4, "Label4", QRect(188, 52, 33, 13), "用户数", nullptr},
        {&Label5, "Label5", QRect(116, 10, 95, 13), "&E每用户忙时话务量", editPerUserErl},
    };
    for (const auto& l : labels) {
        auto* label = new QLabel(QString::fromUtf8(l.caption), this);
        label->setObjectName(QLatin1String(l.name));
        mnemonics_.addLabel(label, l.focus);
        *l.label = label;
        placements_.push_back({label, l.design});
    }
    // Registered with mnemonics_ so that their ampersand captions are handled by filterKey in
    // eventFilter.
    for (QPushButton* b : {btnCalERl, btnCalChannel}) {
        mnemonics_.addButton(b);
    }

    setTabOrder(EditLoss, editPerUserErl);
    setTabOrder(editPerUserErl, EditChannel);
    setTabOrder(EditChannel, EditUserNo);
    setTabOrder(EditUserNo, EditErl);
    setTabOrder(EditErl, btnCalERl);
    setTabOrder(btnCalERl, btnCalChannel);
    // Keeps the bevel beneath the controls whose rectangles lie inside it.
    Bevel1->lower();
}

void TForm1::createMenu() {
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    const struct {
        QAction** action;
        const char* name;
        const char* caption;
        void (TForm1::*handler)();
    } items[] = {
        {&Stayontop1, "Stayontop1", "&Stay on top", &TForm1::Stayontop1Click},
        {&Memo1, "Memo1", "&Memo", &TForm1::Memo1Click},
        {&Planner1, "Planner1", "&Planner", &TForm1::Planner1Click},
        {&About1, "About1", "&About", &TForm1::About1Click},
        {&Exit1, "Exit1", "E&xit", &TForm1::Exit1Click},
    };
    // Each action reaches its handler through bound, so a throwing handler ends in an error box.
    for (const auto& item : items) {
        QAction* action = PopupMenu1->addAction(QString::fromUtf8(item.caption));
        action->setObjectName(QLatin1String(item.name));
        connect(action, &QAction::triggered, this, bound(item.handler));
        *item.action = action;
    }
    // Stayontop1Click reads this checked state to set or clear the stay-on-top flag.
    Stayontop1->setCheckable(true);
}

void TForm1::createBindings() {
    connect(btnCalERl, &QPushButton::clicked, this, bound(&TForm1::btnCalERlClick));
    connect(btnCalChannel, &QPushButton::clicked, this, bound(&TForm1::btnCalChannelClick));
    connect(qApp, &QApplication::focusChanged, this,
            [this](QWidget*, QWidget* now) { focusChanged(now); });
    // The filter sees events for every object in the application; eventFilter narrows them to this
    // window with ownsWidget.
    qApp->installEventFilter(this);
}

// Wraps a member handler in a closure that calls it through RunHandler; it serves both as a
// connected slot and, in focusChanged, as a direct call.
std::function<void()> TForm1::bound(void (TForm1::*handler)()) {
    return [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); };
}

// Must run after createControls has filled placements_, since every recorded rectangle is laid out
// against kDesignClient in this one call.
void TForm1::scaleToFont() {
    PlaceScaled(this, kDesignClient, placements_);
}

// Refreshed from changeEvent on every locale change, so DecimalSeparator follows the current
// default locale.
void TForm1::readDecimalSeparator() {
    separator_ = QLocale().decimalPoint();
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        readDecimalSeparator();
    }
    QWidget::changeEvent(event);
}

// The application does not quit when its last window closes, so closing this window is what ends
// it.
void TForm1::closeEvent(QCloseEvent* event) {
    event->accept();
    QCoreApplication::quit();
}

// True for any widget whose top-level window is this one; widgets of other windows, and of the
// popup menu itself, fail the test.
bool TForm1::ownsWidget(QObject* object) const {
    return object->isWidgetType() && static_cast<QWidget*>(object)->window() == this;
}

bool TForm1::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
    // A mouse-made context menu event is swallowed because the menu opens on the right button's
    // release; TApplication::notify already drops the press, since this window carries
    // kMenuOnRightRelease.
    case QEvent::ContextMenu:
        if (ownsWidget(watched)) {
            // The menu opens on the button's release, below; from the keyboard
            // it opens at the focused control.
            auto* menuEvent = static_cast<QContextMenuEvent*>(event);
            if (menuEvent->reason() == QContextMenuEvent::Keyboard) {
                PopupMenu1->popup(menuEvent->globalPos());
            }
            return true;
        }
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() == Qt::RightButton && ownsWidget(watched)) {
            PopupMenu1->popup(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            return true;
        }
        break;
    // Mnemonics see key presses before the focused control does; a handled key goes no further.
    case QEvent::KeyPress:
        if (ownsWidget(watched) && mnemonics_.filterKey(watched, static_cast<QKeyEvent*>(event))) {
            return true;
        }
        break;
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// Only focus that lands inside this window counts. Example: with EditErl focused, switching to
// another application emits a null focus, which returns without touching lastFocus_; coming back
// gives EditErl again, equal to lastFocus_, so EditErlEnter does not run.
void TForm1::focusChanged(QWidget* now) {
    if (!now || now->window() != this) {
        return;
    }
    // Coming back to the window with the focus where it was is not entering.
    const QWidget* previous = lastFocus_;
    lastFocus_ = now;
    if (previous == now) {
        return;
    }
    // Only these three fields have entry handlers, each wrapped by bound so an exception becomes
    // an error box.
    if (now == EditErl) {
        bound (&TForm1::EditErlEnter)();
    } else if (now == EditChannel) {
        bound (&TForm1::EditChannelEnter)();
    } else if (now == EditUserNo) {
        bound (&TForm1::EditUserNoEnter)();
    }
}

// No range check; the enumerator's value is used directly as the index.
QLineEdit* TForm1::edit(Field field) const {
    return edits_[Index(field)];
}

QPushButton* TForm1::button(Button b) const {
    return buttons_[Index(b)];
}

// The text crosses into std::string as UTF-8, and SetText reads it back the same way.
std::string TForm1::Text(Field field) const {
    return edit(field)->text().toStdString();
}

void TForm1::SetText(Field field, const std::string& text) {
    edit(field)->setText(QString::fromStdString(text));
}

bool TForm1::Enabled(Button b) const {
    return button(b)->isEnabled();
}

void TForm1::SetEnabled(Button b, bool enabled) {
    button(b)->setEnabled(enabled);
}

// QLocale gives the separator as a string, so in UTF-8 it may take more than one byte.
std::string TForm1::DecimalSeparator() const {
    return separator_.toStdString();
}

// The box opens modally, centred on the primary screen rather than over this window.
void TForm1::ShowMessage(const std::string& text) {
    ShowSimpleMessage(this, QString::fromStdString(text));
}

void TForm1::EditErlEnter() {
    tavik::EnterField(*this, Field::Traffic);
}
void TForm1::EditChannelEnter() {
    tavik::EnterField(*this, Field::Channels);
}
void TForm1::EditUserNoEnter() {
    tavik::EnterField(*this, Field::Users);
}
void TForm1::btnCalERlClick() {
    tavik::LookUpTraffic(*this);
}
void TForm1::btnCalChannelClick() {
    tavik::LookUpChannels(*this);
}

void TForm1::Stayontop1Click() {
    // The checkable item has already toggled its mark. Changing the flags through the native window
    // keeps it mapped: hiding and showing it again would lose the active window and every mnemonic.
    Qt::WindowFlags flags = windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, Stayontop1->isChecked());
    overrideWindowFlags(flags);
    // Without a native window only the widget's flags change.
    if (QWindow* native = windowHandle()) {
        native->setFlags(flags);
    }
}

void TForm1::Memo1Click() {
    if (memo_) {
        memo_->showFromMenu();
    }
}

void TForm1::Planner1Click() {
    if (planner_) {
        planner_->showFromMenu();
    }
}

void TForm1::About1Click() {
    if (about_) {
        about_->exec();
    }
}

// Goes through closeEvent, which quits the application.
void TForm1::Exit1Click() {
    close();
}
