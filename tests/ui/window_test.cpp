// The calculator window: its first state and layout, its commands and their
// messages, the error box and the title.
#include "ui_support.h"

#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QTest>
#include <QWindow>

// Each slot starts from fresh windows made by CalculatorTest's init and destroyed in its cleanup.
// The two slots that reset w themselves do so to build the windows under a chosen default locale.
class WindowTest : public CalculatorTest {
    Q_OBJECT

private slots:
    // The calculator as Windows creates it: both compute buttons are off because no channel or
    // traffic field has been entered yet. The window can be minimised but not maximised.
    void freshStateAndFirstFocus() {
        QCOMPARE(f->windowTitle(), QStringLiteral("爱尔兰表"));
        QCOMPARE(f->EditLoss->text(), QStringLiteral("0.05"));
        QCOMPARE(f->editPerUserErl->text(), QStringLiteral("0.02"));
        QVERIFY(!f->btnCalERl->isEnabled());
        QVERIFY(!f->btnCalChannel->isEnabled());
        QCOMPARE(QApplication::focusWidget(), f->EditLoss);
        QCOMPARE(f->EditLoss->toolTip(), QStringLiteral("呼损率应<=0.5"));
        QCOMPARE(f->EditChannel->toolTip(), QStringLiteral("信道数应<=1474"));
        QVERIFY(!(f->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(f->windowFlags() & Qt::WindowMinimizeButtonHint);
    }

    // Every control lies inside the client area and every caption fits, and
    // the memo opens clear of the calculator, whatever the face's size (the
    // tests run at 96 and at 144 dpi).
    void nothingClipped() {
        // Both rectangles come from pos() and size(), so the check compares where the two windows
        // were placed, not just how big they are.
        QVERIFY(!QRect(f->pos(), f->size()).intersects(QRect(w->memo->pos(), w->memo->size())));
        for (QWidget* child : f->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
            // A child that is a window has its geometry on the screen rather than in f's client
            // area, so it cannot be checked against f->rect().
            if (child->isWindow()) {
                continue;
            }
            QVERIFY2(f->rect().contains(child->geometry()), qPrintable(child->objectName()));
            if (auto* label = qobject_cast<QLabel*>(child)) {
                // A label narrower than its size hint would cut off its caption. Exactly the
                // hint's width is allowed.
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(label->objectName()));
            }
        }
    }

    // With the shipped face at 96 dpi the forms keep their designed size,
    // and the widest traffic still fits its box.
    void designedSizeWithTheShippedFace() {
        // The exact numbers below hold only for this face at 96 dpi. Any other face or resolution
        // scales the forms, so the test is skipped rather than failed.
        if (QFontInfo(FormFont()).family() != QLatin1String("Liberation Sans")) {
            QSKIP("Liberation Sans (fonts-liberation2) is not installed");
        }
        if (f->logicalDpiY() != 96) {
            QSKIP("the screen is not at 96 dpi");
        }
        QCOMPARE(f->size(), QSize(286, 122));
        // The calculator ends at 27 + 286 = 313, so the memo at x 320 leaves a 7-pixel gap.
        QCOMPARE(f->pos(), QPoint(27, 68));
        QCOMPARE(w->memo->pos(), QPoint(320, 68));
        // The widest result must fit with 4 pixels to spare inside EditErl.
        QVERIFY(f->fontMetrics().horizontalAdvance(QStringLiteral("10.6320")) <
                f->EditErl->width() - 4);
    }

    // A larger face scales each form and its place alike: the memo, drawn to
    // the right of the calculator, stays clear of its fields.
    void aLargerFaceKeepsTheWindowsApart() {
        QFont big = FormFont();
        big.setPointSizeF(13);
        QWidget calculator, memo;
        calculator.setFont(big);
        memo.setFont(big);
        // Both widgets carry the same 13-point font, so PlaceScaled applies one scale to the
        // calculator's right edge and to the memo's left edge. The gap should grow with them
        // instead of the calculator growing into the memo.
        PlaceScaled(&calculator, QRect(27, 68, 286, 122), {});
        PlaceScaled(&memo, QRect(320, 68, 298, 213), {});
        QVERIFY(calculator.width() > 286);
        QVERIFY(
            !QRect(calculator.pos(), calculator.size()).intersects(QRect(memo.pos(), memo.size())));
    }

    void stayOnTopTwice() {
        f->EditChannel->setFocus(Qt::OtherFocusReason);
        f->EditChannel->setText(QStringLiteral("15"));
        const QPoint place = f->pos();
        // The first trigger turns stay-on-top on and the second turns it off. After each, the
        // window must keep its place, its text and its button state.
        for (const bool on : {true, false}) {
            f->Stayontop1->trigger();
            QCOMPARE(f->Stayontop1->isChecked(), on);
            QCOMPARE(bool(f->windowHandle()->flags() & Qt::WindowStaysOnTopHint), on);
            QVERIFY(f->isVisible());
            QCOMPARE(f->pos(), place);
            QCOMPARE(f->EditChannel->text(), QStringLiteral("15"));
            // Entering EditChannel enabled btnCalERl, and toggling the flag must not reset that.
            QVERIFY(f->btnCalERl->isEnabled());
            // Mnemonics still work afterwards.
            QVERIFY(Windows::Activate(f));
            Key(Qt::Key_H, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), f->EditLoss);
            Key(Qt::Key_X, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), f->EditChannel);
        }
    }

    // With loss 0.05, 15 channels carry 10.6320 erl. At 0.02 erl per user that is 531.6 users,
    // shown as 531, so the count is not rounded up.
    void typicalRequest() {
        BoxWatcher boxes;
        TypeInto(f->EditChannel, QStringLiteral("15"));
        QVERIFY(f->btnCalERl->isEnabled());
        QTest::mouseClick(f->btnCalERl, Qt::LeftButton);
        QCOMPARE(f->EditErl->text(), QStringLiteral("10.6320"));
        QCOMPARE(f->EditUserNo->text(), QStringLiteral("531"));

        // Clicking into EditErl counts as an entry. It clears the channel and user fields, keeps
        // its own text and swaps which button is enabled.
        QTest::mouseClick(f->EditErl, Qt::LeftButton);
        QCOMPARE(f->EditChannel->text(), QString());
        QCOMPARE(f->EditUserNo->text(), QString());
        QCOMPARE(f->EditErl->text(), QStringLiteral("10.6320"));
        QVERIFY(!f->btnCalERl->isEnabled());
        QVERIFY(f->btnCalChannel->isEnabled());
        f->EditErl->selectAll();
        QTest::keyClicks(f->EditErl, QStringLiteral("10"));
        QTest::mouseClick(f->btnCalChannel, Qt::LeftButton);
        // The reverse direction: 10 erl needs 15 channels at the same loss.
        QCOMPARE(f->EditChannel->text(), QStringLiteral("15"));

        // Entering EditUserNo clears EditChannel and EditErl. 500 users × 0.02 = 10 erl, which
        // again needs 15 channels, and EditErl stays empty.
        TypeInto(f->EditUserNo, QStringLiteral("500"));
        QTest::mouseClick(f->btnCalChannel, Qt::LeftButton);
        QCOMPARE(f->EditChannel->text(), QStringLiteral("15"));
        QCOMPARE(f->EditErl->text(), QString());
        // None of the three requests may show a box.
        QVERIFY(boxes.boxes.isEmpty());
    }

    void messagesOfTheCommands_data() {
        QTest::addColumn<QString>("channels");
        QTest::addColumn<QString>("loss");
        QTest::addColumn<QString>("text");
        // Non-numeric text and an empty field give the same message.
        QTest::newRow("not a number") << "abc"
                                      << "0.05" << QStringLiteral("输入的值应为数字！");
        QTest::newRow("empty") << ""
                               << "0.05" << QStringLiteral("输入的值应为数字！");
        QTest::newRow("no channels") << "0"
                                     << "0.05" << QStringLiteral("信道数应>=1");
        QTest::newRow("loss too high") << "5"
                                       << "0.9" << QStringLiteral("呼损率应<=0.5");
    }

    // A plain box: no icon, the application title, centred on the primary screen.
    void messagesOfTheCommands() {
        QFETCH(QString, channels);
        QFETCH(QString, loss);
        QFETCH(QString, text);
        BoxWatcher boxes;
        f->EditLoss->setText(loss);
        TypeInto(f->EditChannel, channels);
        // setText is not an entry, so the 9 survives; the assertions afterwards show that a
        // refused command leaves it alone.
        f->EditUserNo->setText(QStringLiteral("9"));
        QTest::mouseClick(f->btnCalERl, Qt::LeftButton);
        QCOMPARE(boxes.boxes.size(), 1);
        const BoxWatcher::Box& box = boxes.boxes.first();
        QCOMPARE(box.name, QStringLiteral("messageBox"));
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::NoIcon);
        QCOMPARE(box.title, TApplication::instance()->title());
        const QPoint centre = QGuiApplication::primaryScreen()->geometry().center();
        // A tolerance of 3 pixels allows for rounding in the box's placement.
        QVERIFY(qAbs(box.geometry.center().x() - centre.x()) <= 3);
        QVERIFY(qAbs(box.geometry.center().y() - centre.y()) <= 3);
        // EditErl was cleared by the entry into EditChannel, and the refused command writes
        // nothing there.
        QCOMPARE(f->EditErl->text(), QString());
        QCOMPARE(f->EditUserNo->text(), QStringLiteral("9"));
        QVERIFY(f->btnCalERl->isEnabled());
    }

    void errorBox_data() {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("entry"); // typed into the field, or the loss beside it
        QTest::addColumn<QString>("button");
        QTest::addColumn<QString>("text");
        // 1475 is one above the channel limit in EditChannel's tooltip. It reaches the calculation
        // and overflows there instead of being refused with a plain message.
        QTest::newRow("overflow") << "EditChannel"
                                  << "1475"
                                  << "btnCalERl"
                                  << "Floating point overflow.";
        QTest::newRow("loss not a number") << "EditErl"
                                           << "x"
                                           << "btnCalChannel"
                                           << "'x' is not a valid floating point value.";
    }

    // Errors leave the command for the error box; the window carries on.
    void errorBox() {
        QFETCH(QString, field);
        QFETCH(QString, entry);
        QFETCH(QString, button);
        QFETCH(QString, text);
        BoxWatcher boxes;
        // The loss row needs a valid traffic entry first, so that btnCalChannel is enabled and the
        // bad loss is what fails.
        if (field == QLatin1String("EditChannel")) {
            TypeInto(f->EditChannel, entry);
        } else {
            TypeInto(f->EditErl, QStringLiteral("10"));
            f->EditLoss->setText(entry);
        }
        QTest::mouseClick(f->findChild<QPushButton*>(button), Qt::LeftButton);
        // QTRY because the error box may open only after the click has returned.
        QTRY_COMPARE(boxes.boxes.size(), 1);
        const BoxWatcher::Box& box = boxes.boxes.first();
        // Errors come in an errorBox with the critical icon, unlike the plain messageBox of the
        // refused inputs.
        QCOMPARE(box.name, QStringLiteral("errorBox"));
        QCOMPARE(box.text, text);
        QCOMPARE(box.icon, QMessageBox::Critical);
        QCOMPARE(box.title, TApplication::instance()->title());

        // Usable afterwards, with a clean floating-point state.
        QVERIFY(Windows::Activate(f));
        f->EditLoss->setText(QStringLiteral("0.05"));
        TypeInto(f->EditChannel, QStringLiteral("15"));
        QTest::mouseClick(f->btnCalERl, Qt::LeftButton);
        // The same request must still give 10.6320, with no second box, after the overflow.
        QCOMPARE(f->EditErl->text(), QStringLiteral("10.6320"));
        QCOMPARE(boxes.boxes.size(), 1);
    }

    void decimalSeparatorFollowsTheLocale() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        QEvent change(QEvent::LocaleChange);
        // The LocaleChange event makes the window take up the new default, including the comma
        // separator.
        QApplication::sendEvent(f, &change);
        f->EditLoss->setText(QStringLiteral("0,05"));
        f->editPerUserErl->setText(QStringLiteral("0,02"));
        TypeInto(f->EditChannel, QStringLiteral("15"));
        QTest::mouseClick(f->btnCalERl, Qt::LeftButton);
        QLocale::setDefault(QLocale::c());
        QApplication::sendEvent(f, &change);
        // The result is read only after the C locale is restored, so its comma shows that a locale
        // change does not reformat texts already shown.
        QCOMPARE(f->EditErl->text(), QStringLiteral("10,6320"));
        QCOMPARE(f->EditUserNo->text(), QStringLiteral("531"));
    }

    // The initial texts are fixed as written, with "." whatever the locale:
    // under a decimal comma they are conversion errors until retyped, and the
    // retyped texts answer.
    void defaultsKeepTheirPoint_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<bool>("comma");
        QTest::newRow("de_DE") << QLocale(QLocale::German, QLocale::Germany) << true;
        QTest::newRow("fr_FR") << QLocale(QLocale::French, QLocale::France) << true;
        QTest::newRow("en_US") << QLocale(QLocale::English, QLocale::UnitedStates) << false;
        QTest::newRow("zh_CN") << QLocale(QLocale::Chinese, QLocale::China) << false;
    }

    void defaultsKeepTheirPoint() {
        QFETCH(QLocale, locale);
        QFETCH(bool, comma);
        w.reset();
        // Only the window construction sees this locale. The default is put back to C right after.
        QLocale::setDefault(locale);
        w = std::make_unique<Windows>();
        f = w->form.get();
        QLocale::setDefault(QLocale::c());
        QCOMPARE(f->EditLoss->text(), QStringLiteral("0.05"));
        QCOMPARE(f->editPerUserErl->text(), QStringLiteral("0.02"));
        {
            BoxWatcher boxes;
            TypeInto(f->EditChannel, QStringLiteral("15"));
            QTest::mouseClick(f->btnCalERl, Qt::LeftButton);
            // Under a comma locale the built-in "0.05" fails to convert, so exactly then a box
            // appears. The test ends there because no result follows.
            QCOMPARE(boxes.boxes.isEmpty(), !comma);
            if (comma) {
                QCOMPARE(boxes.boxes.first().text, QStringLiteral("输入的值应为数字！"));
                return;
            }
        }
        QCOMPARE(f->EditErl->text(), QStringLiteral("10.6320"));
    }

    void retypedDefaultsAnswerUnderAComma() {
        w.reset();
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        w = std::make_unique<Windows>();
        f = w->form.get();
        QLocale::setDefault(QLocale::c());
        BoxWatcher boxes;
        // Retyping the defaults with commas is enough for the request to succeed with no box.
        TypeInto(f->EditLoss, QStringLiteral("0,05"));
        TypeInto(f->editPerUserErl, QStringLiteral("0,02"));
        TypeInto(f->EditChannel, QStringLiteral("15"));
        QTest::mouseClick(f->btnCalERl, Qt::LeftButton);
        QCOMPARE(boxes.boxes.size(), 0);
        QCOMPARE(f->EditErl->text(), QStringLiteral("10,6320"));
        QCOMPARE(f->EditUserNo->text(), QStringLiteral("531"));
    }

    void applicationTitle_data() {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        // The title is the file name's stem before its first dot, its first character kept as is
        // and the rest lower-cased. For example, "TAVIK.EXE" gives "Tavik" and "tAvIk" gives
        // "tavik".
        QTest::newRow("plain") << "/usr/bin/tavik"
                               << "tavik";
        QTest::newRow("capitals") << "/opt/TAVIK.EXE"
                                  << "Tavik";
        QTest::newRow("first dot") << "./Tavik.v2.bin"
                                   << "Tavik";
        QTest::newRow("mixed") << "tAvIk"
                               << "tavik";
    }

    void applicationTitle() {
        QFETCH(QString, file);
        QFETCH(QString, title);
        QCOMPARE(ApplicationTitle(file), title);
    }

    void errorBoxPeriod_data() {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        // A period is added unless the text is empty or already ends in an ASCII '.', '!' or
        // quote. The full-width ！ and a digit both get one.
        QTest::newRow("letter") << "Integer overflow"
                                << "Integer overflow.";
        QTest::newRow("period") << "Done."
                                << "Done.";
        QTest::newRow("bang") << "Stop!"
                              << "Stop!";
        QTest::newRow("quote") << "'x' is bad'"
                               << "'x' is bad'";
        QTest::newRow("digit") << "code 7"
                               << "code 7.";
        QTest::newRow("chinese") << "呼损率！"
                                 << "呼损率！.";
        QTest::newRow("empty") << ""
                               << "";
    }

    void errorBoxPeriod() {
        QFETCH(QString, message);
        QFETCH(QString, shown);
        QCOMPARE(ErrorBoxText(message), shown);
    }

    // Exit ends the program even while the memo window is open.
    void exitEndsTheProgram() {
        f->Memo1->trigger();
        QTRY_VERIFY(w->memo->isVisible());
        // The Exit action is queued so that it runs inside the exec() below, with the memo window
        // open.
        QTimer::singleShot(0, f, [this] { f->Exit1->trigger(); });
        QTimer watchdog;
        watchdog.setSingleShot(true);
        bool timedOut = false;
        // If the program never quits, the watchdog ends the loop with 1 after five seconds. A 0
        // from exec() therefore means the program's own exit ended it.
        connect(&watchdog, &QTimer::timeout, [&] {
            timedOut = true;
            QCoreApplication::exit(1);
        });
        watchdog.start(5000);
        QCOMPARE(QCoreApplication::exec(), 0);
        QVERIFY(!timedOut);
        QVERIFY(!f->isVisible());
    }
};

int main(int argc, char** argv) {
    // Each test program goes through the same start-up, with its own settings folder and the C
    // locale.
    return RunWindowTests<WindowTest>(argc, argv);
}

#include "window_test.moc"
