// The calculator window by keyboard and mouse: Tab from field to field with
// each field's entry rule, the accelerators, letters on buttons, the context
// menu, and coming back to the window.
#include "ui_support.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

class WindowKeysTest : public CalculatorTest {
    Q_OBJECT

private slots:
    void tabThroughFields_data() {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QStringList>("cleared");
        QTest::addColumn<bool>("calErl");
        QTest::addColumn<bool>("calChannel");
        QTest::newRow("editPerUserErl") << "editPerUserErl" << QStringList{} << false << false;
        QTest::newRow("EditChannel") << "EditChannel" << QStringList{"EditErl"} << true << false;
        QTest::newRow("EditUserNo")
            << "EditUserNo" << QStringList{"EditChannel", "EditErl"} << false << true;
        QTest::newRow("EditErl") << "EditErl" << QStringList{"EditChannel", "EditUserNo"} << false
                                 << true;
    }

    // Tab from field to field; the entered field's rule runs once, on entry.
    void tabThroughFields() {
        QFETCH(QString, entered);
        QFETCH(QStringList, cleared);
        QFETCH(bool, calErl);
        QFETCH(bool, calChannel);
        const QStringList order{"EditLoss", "editPerUserErl", "EditChannel", "EditUserNo",
                                "EditErl"};
        const qsizetype target = order.indexOf(entered);
        f->findChild<QLineEdit*>(order[target - 1])->setFocus(Qt::OtherFocusReason);
        for (const QString& name : order) {
            f->findChild<QLineEdit*>(name)->setText(QStringLiteral("7"));
        }
        f->btnCalERl->setEnabled(false);
        f->btnCalChannel->setEnabled(false);
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), entered);
        for (const QString& name : order) {
            QCOMPARE(f->findChild<QLineEdit*>(name)->text(),
                     cleared.contains(name) ? QString() : QStringLiteral("7"));
        }
        QCOMPARE(f->btnCalERl->isEnabled(), calErl);
        QCOMPARE(f->btnCalChannel->isEnabled(), calChannel);
    }

    void accelerators() {
        f->EditErl->setText(QStringLiteral("3"));
        Key(Qt::Key_X, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f->EditChannel);
        QCOMPARE(f->EditErl->text(), QString());
        QVERIFY(f->btnCalERl->isEnabled());
        QVERIFY(!f->btnCalChannel->isEnabled());

        // Both "ERL数" and "每用户忙时话务量" mark E; the first label wins, always.
        f->EditChannel->setText(QStringLiteral("15"));
        for (int i = 0; i < 3; ++i) {
            Key(Qt::Key_E, Qt::AltModifier);
            QCOMPARE(QApplication::focusWidget(), f->EditErl);
        }
        QCOMPARE(f->EditChannel->text(), QString());
        QVERIFY(f->btnCalChannel->isEnabled());

        Key(Qt::Key_H, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), f->EditLoss);

        // Alt+F presses the enabled button and leaves the focus where it was.
        Key(Qt::Key_X, Qt::AltModifier);
        QTest::keyClicks(f->EditChannel, QStringLiteral("15"));
        Key(Qt::Key_F, Qt::AltModifier);
        QTRY_COMPARE(f->EditErl->text(), QStringLiteral("10.6320"));
        QCOMPARE(QApplication::focusWidget(), f->EditChannel);
        // Alt+R does nothing while its button is disabled.
        Key(Qt::Key_R, Qt::AltModifier);
        QTest::qWait(50);
        QCOMPARE(f->EditChannel->text(), QStringLiteral("15"));
    }

    // On a button a letter alone acts as the accelerator; in an edit box it is typed.
    void lettersOnButtons() {
        f->EditErl->setFocus(Qt::OtherFocusReason);
        f->EditErl->setText(QStringLiteral("10"));
        f->btnCalChannel->setFocus(Qt::TabFocusReason);
        Key(Qt::Key_R);
        QCOMPARE(f->EditChannel->text(), QStringLiteral("15"));
        QCOMPARE(QApplication::focusWidget(), f->btnCalChannel);
        Key(Qt::Key_F); // btnCalERl is disabled now
        QCOMPARE(QApplication::focusWidget(), f->btnCalChannel);
        Key(Qt::Key_X);
        QCOMPARE(QApplication::focusWidget(), f->EditChannel);
        QCOMPARE(f->EditErl->text(), QString());
        QVERIFY(f->btnCalERl->isEnabled());
        // The accelerator selected the field's text, so typing replaces it.
        Key(Qt::Key_X);
        QCOMPARE(f->EditChannel->text(), QStringLiteral("x"));
    }

    void rightClickOpensTheMenu_data() {
        QTest::addColumn<QString>("target");
        QTest::newRow("edit box") << "EditLoss";
        QTest::newRow("label") << "Label4";
        QTest::newRow("disabled button") << "btnCalERl";
        QTest::newRow("window") << "Form1";
    }

    void rightClickOpensTheMenu() {
        QFETCH(QString, target);
        QWidget* widget = target == QLatin1String("Form1") ? f : f->findChild<QWidget*>(target);
        QVERIFY(widget);
        f->EditChannel->setFocus(Qt::OtherFocusReason);
        f->EditErl->setText(QStringLiteral("5"));
        QTest::mouseClick(widget, Qt::RightButton, {}, QPoint(2, 2));
        QTRY_VERIFY(f->PopupMenu1->isVisible());
        QCOMPARE(f->PopupMenu1->actions().size(), 5);
        QCOMPARE(f->PopupMenu1->actions().at(0)->text(), QStringLiteral("&Stay on top"));
        QCOMPARE(f->PopupMenu1->actions().at(2)->text(), QStringLiteral("&Planner"));
        QCOMPARE(f->PopupMenu1->actions().at(4)->text(), QStringLiteral("E&xit"));
        // No edit box menu of its own opened, and the click moved no focus.
        QCOMPARE(QApplication::activePopupWidget(), f->PopupMenu1);
        QCOMPARE(f->focusWidget(), f->EditChannel);
        f->PopupMenu1->hide();
        // The focus returning from the menu is not an entry.
        QVERIFY(Windows::Activate(f));
        f->EditChannel->setFocus(Qt::PopupFocusReason);
        QCOMPARE(f->EditErl->text(), QStringLiteral("5"));
    }

    // Coming back to the window with the focus still in a field is no entry.
    void reactivationIsNoEntry() {
        f->EditChannel->setFocus(Qt::OtherFocusReason);
        f->EditErl->setText(QStringLiteral("5"));
        f->Memo1->trigger();
        QVERIFY(Windows::WaitForFocus(w->memo));
        QVERIFY(Windows::Activate(f));
        QTimer::singleShot(50, w->about, [this] { w->about->accept(); });
        f->About1->trigger();
        QVERIFY(Windows::Activate(f));
        BoxWatcher boxes;
        f->ShowMessage("x");
        QVERIFY(Windows::Activate(f));
        QCOMPARE(boxes.boxes.size(), 1);
        QCOMPARE(QApplication::focusWidget(), f->EditChannel);
        QCOMPARE(f->EditErl->text(), QStringLiteral("5"));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<WindowKeysTest>(argc, argv);
}

#include "window_keys_test.moc"
