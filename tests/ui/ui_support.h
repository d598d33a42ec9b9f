// Helpers for the window tests: the program's windows, created as at start-up,
// and a watcher that answers the modal message boxes they show.
#pragma once

#include "Memo.h"
#include "about.h"
#include "answer_pane.h"
#include "application.h"
#include "day_table.h"
#include "overflow_inputs.h"
#include "planner_chart.h"
#include "planner_table.h"
#include "planner_window.h"
#include "tavik_main.h"

#include "tavik/extended.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

// Records every message box that opens and presses its OK button, so that a
// command waiting in the box's modal loop can end.
class BoxWatcher : public QObject {
public:
    struct Box {
        QString name; // "messageBox" or "errorBox"
        QString title;
        QString text;
        QMessageBox::Icon icon;
        QRect geometry;
    };

    BoxWatcher() {
        timer_.setInterval(5);
        connect(&timer_, &QTimer::timeout, this, &BoxWatcher::poll);
        timer_.start();
    }

    QList<Box> boxes;

private:
    void poll() {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box || !box->isVisible() || box == answered_) {
            return;
        }
        answered_ = box;
        boxes.append(
            {box->objectName(), box->windowTitle(), box->text(), box->icon(), box->geometry()});
        // OK, or the default answer of a question.
        QAbstractButton* answer = box->button(QMessageBox::Ok);
        if (!answer) {
            answer = box->defaultButton();
        }
        answer->click();
    }

    QTimer timer_;
    QPointer<QMessageBox> answered_;
};

// Clicks into an edit box and types over its text, as a user would.
inline void TypeInto(QLineEdit* edit, const QString& text) {
    QTest::mouseClick(edit, Qt::LeftButton);
    edit->selectAll();
    QTest::keyClicks(edit, text);
}

// A key pressed where the focus is.
inline void Key(Qt::Key k, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    QTest::keyClick(QApplication::focusWidget(), k, mods);
}

// The three windows as the program creates them, the main one shown and active.
struct Windows {
    Windows() {
        form = std::make_unique<TForm1>();
        about = new TAboutBox(form.get());
        memo = new TfrmMemo(form.get());
        form->setCompanions(about, memo);
        planner = new PlannerWindow(form.get());
        form->setPlanner(planner);
        form->show();
        Activate(form.get());
    }

    // Under the offscreen platform a closing modal box does not give the
    // activation back by itself.
    static bool Activate(QWidget* window) {
        window->activateWindow();
        return WaitForFocus(window);
    }

    // The window is the focus window: a dialog sharing its parent's
    // activation does not count.
    static bool WaitForFocus(QWidget* window) {
        return QTest::qWaitFor(
            [window] { return QGuiApplication::focusWindow() == window->windowHandle(); });
    }

    std::unique_ptr<TForm1> form;
    TAboutBox* about = nullptr;
    TfrmMemo* memo = nullptr;
    PlannerWindow* planner = nullptr;
};

// The planner window as a test reaches into it: its widgets by the names a
// user's tools see (objectName), its tables' and chart's models by type.
class PlannerProbe {
public:
    PlannerProbe(PlannerWindow* window = nullptr) : w_(window) {}
    PlannerWindow* operator->() const { return w_; }
    operator PlannerWindow*() const { return w_; }

    QComboBox* modelBox() const { return named<QComboBox>("model"); }
    QComboBox* goalBox() const { return named<QComboBox>("goal"); }
    QComboBox* unitBox() const { return named<QComboBox>("unit"); }
    QSpinBox* aroundBox() const { return named<QSpinBox>("around"); }
    QLabel* status() const { return named<QLabel>("status"); }
    QLabel* result() const { return named<QLabel>("result"); }
    QLabel* details() const { return named<QLabel>("details"); }
    QTableView* table() const { return named<QTableView>("table"); }
    QTableView* totalsTable() const { return named<QTableView>("totalsTable"); }
    QProgressBar* dayProgress() const { return named<QProgressBar>("dayProgress"); }
    QLabel* dayFileLabel() const { return named<QLabel>("dayFileLabel"); }
    QPushButton* copyButton() const { return named<QPushButton>("copyButton"); }
    QPushButton* csvButton() const { return named<QPushButton>("csvButton"); }
    QPushButton* imageButton() const { return named<QPushButton>("imageButton"); }
    PlannerChart* chart() const { return only<PlannerChart>(); }
    PlannerTableModel* tableModel() const { return only<PlannerTableModel>(); }
    DayTableModel* dayModel() const { return only<DayTableModel>(); }
    DayTotalsModel* dayTotalsModel() const { return only<DayTotalsModel>(); }
    OverflowInputs* overflowInputs() const { return only<OverflowInputs>(); }

private:
    template <class T> T* named(const char* name) const {
        const QList<T*> found = w_->findChildren<T*>(QLatin1String(name));
        if (found.size() != 1) {
            qFatal("the planner has %d %s", static_cast<int>(found.size()), name);
        }
        return found.first();
    }
    template <class T> T* only() const {
        const QList<T*> found = w_->findChildren<T*>();
        if (found.size() != 1) {
            qFatal("the planner has %d of a kind", static_cast<int>(found.size()));
        }
        return found.first();
    }

    PlannerWindow* w_;
};

// The calculator's tests: fresh windows for each test, the calculator in f.
// Its slots run before and after every test of a derived class.
class CalculatorTest : public QObject {
    Q_OBJECT

protected:
    std::unique_ptr<Windows> w;
    TForm1* f = nullptr;

private slots:
    void init() {
        w = std::make_unique<Windows>();
        f = w->form.get();
    }

    void cleanup() { w.reset(); }
};

// A test program's main: the program's start-up, a pinned locale, the tests.
template <class Tests> int RunWindowTests(int argc, char** argv) {
    tavik::InitFloatingPoint();
    // The windows' remembered places in a folder of the run's own, never
    // the user's.
    QTemporaryDir settings;
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, settings.path());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settings.path());
    TApplication app(argc, argv);
    QLocale::setDefault(QLocale::c());
    Tests tests;
    return QTest::qExec(&tests, argc, argv);
}
