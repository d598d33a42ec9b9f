// The accelerator letters on their own: who owns a letter, what a label
// shows, and what a key does.
#include "mnemonics.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QWidget>

class MnemonicsTest : public QObject {
    Q_OBJECT

    struct Form {
        QWidget window;
        QLineEdit* first = new QLineEdit(&window);
        QLineEdit* second = new QLineEdit(&window);
        QLabel* owner = new QLabel(QStringLiteral("&E每用户"), &window);
        QLabel* late = new QLabel(QStringLiteral("&ERL数<"), &window);
        QPushButton* button = new QPushButton(QStringLiteral("&F查爱尔兰"), &window);
        Mnemonics mnemonics;

        Form() {
            mnemonics.addLabel(owner, first);
            mnemonics.addLabel(late, second);
            mnemonics.addButton(button);
            window.show();
            window.activateWindow();
        }
    };

private slots:
    void letterOf_data() {
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QString>("letter");
        QTest::newRow("leading") << "&H呼损率"
                                 << "H";
        QTest::newRow("lower case") << "E&xit"
                                    << "X";
        QTest::newRow("none") << "用户数"
                              << "";
        QTest::newRow("trailing ampersand") << "abc&"
                                            << "";
    }
    void letterOf() {
        QFETCH(QString, caption);
        QFETCH(QString, letter);
        const QChar got = Mnemonics::LetterOf(caption);
        QCOMPARE(got.isNull() ? QString() : QString(got), letter);
    }

    void underlinedEscapesTheRest() {
        QCOMPARE(Mnemonics::Underlined(QStringLiteral("&ERL数<")),
                 QStringLiteral("<u>E</u>RL数&lt;"));
        QCOMPARE(Mnemonics::Underlined(QStringLiteral("a<&b")), QStringLiteral("a&lt;<u>b</u>"));
    }

    // The first label keeps the letter; the second only shows it.
    void firstClaimKeepsTheLetter() {
        Form f;
        QVERIFY(QTest::qWaitForWindowActive(&f.window));
        QCOMPARE(f.owner->buddy(), f.first);
        QCOMPARE(f.late->buddy(), nullptr);
        QCOMPARE(f.late->textFormat(), Qt::RichText);
        QVERIFY(f.mnemonics.press(QChar(u'E')));
        QCOMPARE(QApplication::focusWidget(), f.first);
        QVERIFY(!f.mnemonics.press(QChar(u'Q')));
    }

    void pressClicksOnlyAnEnabledButton() {
        Form f;
        QSignalSpy clicks(f.button, &QPushButton::clicked);
        QVERIFY(f.mnemonics.press(QChar(u'F')));
        f.button->setEnabled(false);
        QVERIFY(f.mnemonics.press(QChar(u'F')));
        QCOMPARE(clicks.count(), 1);
    }

    void keys() {
        Form f;
        QSignalSpy clicks(f.button, &QPushButton::clicked);
        const QKeyEvent letterOnButton(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
        QVERIFY(f.mnemonics.filterKey(f.button, &letterOnButton));
        QCOMPARE(clicks.count(), 1);
        // The same letter typed into an edit box is text.
        QVERIFY(!f.mnemonics.filterKey(f.first, &letterOnButton));
        const QKeyEvent altUnknown(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, "q");
        QVERIFY(f.mnemonics.filterKey(f.first, &altUnknown));
        const QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
        QVERIFY(!f.mnemonics.filterKey(f.first, &ctrl));
        QCOMPARE(clicks.count(), 1);
    }
};

QTEST_MAIN(MnemonicsTest)
#include "mnemonics_test.moc"
