// Thousands of seeded random actions on the calculator and its windows, as a
// restless user would make them: field entries with any text, the buttons,
// mnemonics, the menu, the memo and the About box, and locale changes. Every
// box is answered as it appears. After each action nothing may hang, every
// box must say something the program is meant to say, the floating-point
// environment must be intact, and a saved memo must come back as saved.
// At the end the window must still compute.
//
// TAVIK_SOAK_SEED and TAVIK_SOAK_ACTIONS change the run, TAVIK_SOAK_TRACE
// prints every action; a failure prints the seed and the last actions.
#include "soak_support.h"
#include "ui_support.h"

#include "memo_file.h"

#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cstdint>
#include <functional>
#include <random>

class SoakTest : public QObject {
    Q_OBJECT

private:
    std::mt19937 rng;
    std::unique_ptr<Windows> w;
    TForm1* f = nullptr;
    QString savedMemo;  // what the memo file must hold
    SoakTrail log;      // the last actions, for a failure's report
    QSet<QString> seen; // every box text shown

    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }
    bool chance(int percent) { return pick(100) < percent; }

    QString separator() const { return QLocale().decimalPoint(); }

    QString randomText() { return RandomFieldText(rng, separator()); }

    QLineEdit* randomField() {
        QLineEdit* const fields[] = {f->EditLoss, f->editPerUserErl, f->EditChannel, f->EditUserNo,
                                     f->EditErl};
        return fields[pick(5)];
    }

    // Lets queued boxes appear and be answered; false when something stays
    // modal, which would be a hang.
    bool settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
        // A mnemonic clicks its button a moment later, as Qt animates it.
        return QTest::qWaitFor(
            [this] {
                return !QApplication::activeModalWidget() && !f->btnCalERl->isDown() &&
                       !f->btnCalChannel->isDown();
            },
            5000);
    }

    // Gives the calculator the activation back, as a window manager does
    // when a box closes. A queued error box may still open and take it
    // meanwhile, so it is asked for again.
    bool activate() {
        for (int attempt = 0; attempt < 5; ++attempt) {
            settle();
            f->activateWindow();
            if (QTest::qWaitFor(
                    [this] { return QGuiApplication::focusWindow() == f->windowHandle(); }, 1000)) {
                return true;
            }
        }
        return false;
    }

    void enterField() {
        QLineEdit* edit = randomField();
        const QString text = randomText();
        log.note("type " + edit->objectName() + " '" + text + "'");
        QTest::mouseClick(edit, Qt::LeftButton);
        edit->selectAll();
        if (text.size() > 40) {
            edit->insert(text);
        } else {
            TypeText(edit, text);
        }
    }

    void pressKey() {
        static const Qt::Key kKeys[] = {Qt::Key_Tab, Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Space,
                                        Qt::Key_Escape};
        const Qt::Key key = kKeys[pick(5)];
        log.note(QStringLiteral("key %1").arg(key, 0, 16));
        if (QWidget* focus = QApplication::focusWidget()) {
            QTest::keyClick(focus, key);
        }
    }

    void mnemonic() {
        // The window's mnemonics, twice as likely as letters that are none.
        static const QString kLetters = QStringLiteral("HEXFRHEXFRLCUPQ");
        const QChar letter = kLetters[pick(kLetters.size())];
        log.note(QStringLiteral("alt+") + letter);
        if (QWidget* focus = QApplication::focusWidget()) {
            QTest::keyClick(focus, static_cast<Qt::Key>(letter.unicode()), Qt::AltModifier);
        }
    }

    void clickButton() {
        QPushButton* button = chance(50) ? f->btnCalERl : f->btnCalChannel;
        log.note("click " + button->objectName());
        QTest::mouseClick(button, Qt::LeftButton);
    }

    void openAbout(const std::function<void()>& open) {
        // The box is modal: its answer has to be on its way before it opens.
        auto* answer = new QTimer(w->about);
        connect(answer, &QTimer::timeout, w->about, [this, answer] {
            if (w->about->isVisible()) {
                QTest::mouseClick(w->about->OKButton, Qt::LeftButton);
                answer->deleteLater();
            }
        });
        answer->start(pick(30));
        open();
    }

    void menu() {
        QWidget* target = f;
        QList<QWidget*> children;
        for (QWidget* child : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            if (child->isVisible() && child->isEnabled() && !child->isWindow()) {
                children.append(child);
            }
        }
        if (chance(50) && !children.isEmpty()) {
            target = children[pick(children.size())];
        }
        log.note("menu on " + target->objectName());
        QTest::mouseClick(target, Qt::RightButton, {}, QPoint(1, 1));
        QVERIFY2(QTest::qWaitFor([this] { return f->PopupMenu1->isVisible(); }, 2000),
                 log.report("no menu").constData());
        const QList<QAction*> actions = f->PopupMenu1->actions();
        switch (pick(4)) {
        case 0:
            QTest::keyClick(f->PopupMenu1, Qt::Key_Escape);
            break;
        case 1: // Stay on top or the memo, by the mouse
        case 2: {
            QAction* action = actions[pick(2)];
            QTest::mouseClick(f->PopupMenu1, Qt::LeftButton, {},
                              f->PopupMenu1->actionGeometry(action).center());
            break;
        }
        default: // About, by the mouse too
            openAbout([this] {
                QTest::mouseClick(f->PopupMenu1, Qt::LeftButton, {},
                                  f->PopupMenu1->actionGeometry(f->About1).center());
            });
            break;
        }
    }

    void openMemo() {
        log.note("memo");
        f->Memo1->trigger();
    }

    void memoWork() {
        TfrmMemo* memo = w->memo;
        switch (pick(5)) {
        case 0: {
            const QString text = randomText().left(40);
            log.note("memo type '" + text + "'");
            memo->Memo1->setFocus();
            TypeText(memo->Memo1, text);
            QTest::keyClick(memo->Memo1, Qt::Key_Return);
            break;
        }
        case 1: { // a paste, now and then past the memo's capacity
            const int size = chance(10) ? 60000 + pick(20000) : pick(300);
            QString text;
            static const QString kChars = QStringLiteral("ab 12\n话务量\r\t€");
            for (int i = 0; i < size; ++i) {
                text += kChars[pick(kChars.size())];
            }
            log.note(QStringLiteral("memo paste %1").arg(size));
            QGuiApplication::clipboard()->setText(text);
            memo->Memo1->setFocus();
            QTest::keyClick(memo->Memo1, Qt::Key_V, Qt::ControlModifier);
            break;
        }
        case 2: {
            log.note("memo clear");
            memo->Memo1->selectAll();
            QTest::keyClick(memo->Memo1, Qt::Key_Delete);
            break;
        }
        case 3: {
            log.note("memo ok");
            const QString text = memo->Memo1->toPlainText();
            QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
            savedMemo = text;
            break;
        }
        default:
            log.note("memo leave");
            activate();
            break;
        }
    }

    void changeLocale() {
        static const char* const kLocales[] = {"C", "de_DE", "fr_FR", "en_US", "ar_EG"};
        const QLocale locale(QString::fromLatin1(kLocales[pick(5)]));
        log.note("locale " + locale.name());
        QLocale::setDefault(locale);
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(f, &change);
    }

    // The planner: any model and direction, any text in any field; it must
    // answer or say why, never show a NaN, and go on working.
    void plannerWork() {
        PlannerProbe planner = w->planner;
        const int r = pick(10);
        if (r == 0) {
            planner.modelBox()->setCurrentIndex(pick(planner.modelBox()->count()));
            log.note("planner model");
        } else if (r == 1) {
            planner.goalBox()->setCurrentIndex(pick(planner.goalBox()->count()));
            log.note("planner goal");
        } else if (r == 2) {
            planner.unitBox()->setCurrentIndex(pick(planner.unitBox()->count()));
            log.note("planner unit");
        } else if (r == 3) {
            log.note("planner hidden");
            planner->hide();
            return;
        } else {
            QList<QLineEdit*> edits;
            for (QLineEdit* edit : planner->findChildren<QLineEdit*>()) {
                if (edit->isVisibleTo(planner) && !edit->objectName().isEmpty() &&
                    planner->field(edit->objectName()) == edit) {
                    edits.append(edit);
                }
            }
            QLineEdit* edit = edits[pick(edits.size())];
            const QString text =
                chance(50) ? randomText() : QString::number(pick(chance(80) ? 100 : 100000));
            log.note("planner " + edit->objectName() + " " + text.left(40));
            edit->setText(text);
        }
        for (const QString& shown : {planner.result()->text(), planner.details()->text()}) {
            QVERIFY2(!shown.contains(QStringLiteral("nan"), Qt::CaseInsensitive) &&
                         !shown.contains(QStringLiteral("inf"), Qt::CaseInsensitive),
                     log.report("the planner shows " + shown).constData());
        }
        log.count(QStringLiteral("planner"));
    }

    void act() {
        if (w->memo->isVisible() && chance(70)) {
            memoWork();
            return;
        }
        if (w->planner->isVisible() && chance(60)) {
            plannerWork();
            return;
        }
        if (!f->isActiveWindow()) {
            QVERIFY2(activate(), log.report("the calculator cannot be activated").constData());
        }
        const int r = pick(100);
        if (r < 40) {
            enterField();
        } else if (r < 52) {
            pressKey();
        } else if (r < 67) {
            mnemonic();
        } else if (r < 80) {
            clickButton();
        } else if (r < 88) {
            menu();
        } else if (r < 91) {
            openMemo();
        } else if (r < 93) {
            log.note("planner");
            f->Planner1->trigger();
        } else if (r < 95) {
            log.note("about");
            openAbout([this] { f->About1->trigger(); });
        } else if (r < 97) {
            log.note("stay on top");
            f->Stayontop1->trigger();
        } else {
            changeLocale();
        }
    }

    int seed_ = 0;
    QTemporaryDir dir_;

private slots:
    void initTestCase() {
        QuietenOffscreenWarnings();
        QVERIFY(dir_.isValid());
        QVERIFY(QDir::setCurrent(dir_.path())); // memo.txt lives in the current folder
    }

    void randomActions() {
        seed_ = EnvNumber("TAVIK_SOAK_SEED", 20261216);
        const int actions = EnvNumber("TAVIK_SOAK_ACTIONS", 3000);
        rng.seed(seed_);
        log.setSeed(seed_);
        w = std::make_unique<Windows>();
        f = w->form.get();
        BoxWatcher boxes;
        const uint16_t control = ControlWord();
        qsizetype checkedBoxes = 0;
        bool memoWasVisible = false;

        for (int i = 0; i < actions; ++i) {
            act();
            if (QTest::currentTestFailed()) {
                return; // a check inside the action failed
            }
            QVERIFY2(settle(), log.report("a window stays modal").constData());
            QVERIFY2(ControlWord() == control,
                     log.report("the floating-point control word changed").constData());
            for (; checkedBoxes < boxes.boxes.size(); ++checkedBoxes) {
                const QString text = boxes.boxes[checkedBoxes].text;
                seen.insert(text);
                QVERIFY2(ExpectedBoxText(text), log.report("unexpected box: " + text).constData());
            }
            QVERIFY2(f->isVisible(), log.report("the calculator closed").constData());
            // Each time the memo opens it shows what was last saved.
            const bool memoVisible = w->memo->isVisible();
            if (memoVisible && !memoWasVisible) {
                QVERIFY2(w->memo->Memo1->toPlainText() == savedMemo,
                         log.report("the memo opened without its saved text").constData());
            }
            memoWasVisible = memoVisible;
            QFile file(TfrmMemo::fileName());
            if (!savedMemo.isEmpty()) {
                QVERIFY2(file.open(QIODevice::ReadOnly) && DecodeMemo(file.readAll()) == savedMemo,
                         log.report("memo.txt does not hold the saved memo").constData());
            }
        }

        // Still computing, in the program's first locale.
        QLocale::setDefault(QLocale::c());
        QEvent change(QEvent::LocaleChange);
        QCoreApplication::sendEvent(f, &change);
        w->memo->hide();
        QVERIFY(activate());
        f->EditLoss->setText("0.05");
        f->editPerUserErl->setText("0.02");
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_X, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f->EditChannel);
        f->EditChannel->selectAll(); // the focus may have been there already
        QTest::keyClicks(f->EditChannel, "15");
        QTest::keyClick(f->EditChannel, Qt::Key_F, Qt::AltModifier);
        QTRY_VERIFY2(f->EditErl->text() == QStringLiteral("10.6320"),
                     log.report("the window no longer computes").constData());
        QCOMPARE(f->EditUserNo->text(), QStringLiteral("531"));
        QTest::mouseClick(f->EditErl, Qt::LeftButton);
        f->EditErl->setText("10");
        QTest::mouseClick(f->btnCalChannel, Qt::LeftButton);
        QVERIFY(settle());
        QCOMPARE(f->EditChannel->text(), QStringLiteral("15"));

        QString summary = log.summary(actions);
        summary +=
            QStringLiteral(" %1 boxes, %2 distinct:").arg(boxes.boxes.size()).arg(seen.size());
        for (const QString& text : seen) {
            summary += QStringLiteral("\n  ") + text.left(60);
        }
        qInfo().noquote() << summary;
        w.reset();
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<SoakTest>(argc, argv);
}

#include "soak_test.moc"
