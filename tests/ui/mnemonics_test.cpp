// The accelerator letters on their own: who owns a letter, what a label
// shows, and what a key does; and in the planner, every caption's letter
// reaching its field in every view.
#include "day_view.h"
#include "mnemonics.h"
#include "ui_support.h"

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

    // Presses each caption's letter on show and counts the captions; what
    // went wrong, empty when nothing did.
    static QString walkCaptions(PlannerProbe& p, int& count) {
        QMap<QChar, QString> owners; // letter -> caption or button
        // A caption with no letter claims nothing; a second caption with a taken letter yields a
        // message naming both.
        const auto claim = [&owners](const QString& text) -> QString {
            const QChar letter = Mnemonics::LetterOf(text);
            if (letter.isNull()) {
                return {};
            }
            if (owners.contains(letter)) {
                return owners.value(letter) + QStringLiteral(" and ") + text +
                       QStringLiteral(" share a letter");
            }
            owners.insert(letter, text);
            return {};
        };
        // Hidden buttons claim nothing, so a letter may be shared with what is not on show.
        for (QAbstractButton* b : p->findChildren<QAbstractButton*>()) {
            if (const QString shared = b->isVisible() ? claim(b->text()) : QString();
                !shared.isEmpty()) {
                return shared;
            }
        }
        for (QLabel* label : p->findChildren<QLabel*>()) {
            const QChar letter = Mnemonics::LetterOf(label->text());
            if (!label->isVisible() || letter.isNull()) {
                continue;
            }
            if (const QString shared = claim(label->text()); !shared.isEmpty()) {
                return shared;
            }
            QWidget* buddy = label->buddy();
            // A buddy that is missing, hidden or refuses focus could never receive the key.
            if (!buddy || !buddy->isVisible() || buddy->focusPolicy() == Qt::NoFocus) {
                return label->text() + QStringLiteral(" reaches no field that takes the focus");
            }
            // From elsewhere: the model box, or for its own caption the table.
            QWidget* from = buddy == p.modelBox() ? static_cast<QWidget*>(p.table())
                                                  : static_cast<QWidget*>(p.modelBox());
            from->setFocus();
            // Qt key codes for Latin letters equal their upper-case code points, so 'e' becomes
            // Qt::Key_E.
            QTest::keyClick(QApplication::focusWidget(),
                            static_cast<Qt::Key>(letter.toUpper().unicode()), Qt::AltModifier);
            if (QWidget* now = QApplication::focusWidget(); now != buddy) {
                return QStringLiteral("Alt+%1 on %2 left the focus on %3")
                    .arg(letter, label->text(),
                         now ? now->objectName() : QStringLiteral("nothing"));
            }
            ++count;
        }
        return {};
    }

    // Both labels carry E: the first one added keeps it and the second only shows it; the button
    // owns F.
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
    // The letter after & comes back upper case; an & with nothing after it gives no letter.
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

    // The mnemonic letter is wrapped in <u> and the other text is HTML-escaped, so "<" becomes
    // "&lt;" before or after it.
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
        // Rich text lets the underlined letter show even though this label does not own it.
        QCOMPARE(f.late->textFormat(), Qt::RichText);
        // press reports true only for a letter someone owns.
        QVERIFY(f.mnemonics.press(QChar(u'E')));
        QCOMPARE(QApplication::focusWidget(), f.first);
        QVERIFY(!f.mnemonics.press(QChar(u'Q')));
    }

    // press still reports the letter as handled when the button is disabled, but the click count
    // stays at 1.
    void pressClicksOnlyAnEnabledButton() {
        Form f;
        QSignalSpy clicks(f.button, &QPushButton::clicked);
        QVERIFY(f.mnemonics.press(QChar(u'F')));
        f.button->setEnabled(false);
        QVERIFY(f.mnemonics.press(QChar(u'F')));
        QCOMPARE(clicks.count(), 1);
    }

    // Each view of the planner, in every goal and traffic unit: Alt and a
    // caption's letter puts the focus on the caption's field, which takes
    // it, and no two captions or buttons on show share a letter.
    void plannerCaptionsReachTheirFields_data() {
        QTest::addColumn<int>("model"); // the model box's index
        const char* const views[] = {"Erlang B", "retries",  "Erlang C", "Erlang A",
                                     "Engset",   "overflow", "day"};
        // Seven rows, one per name in views; each row's index selects that model.
        for (int i = 0; i < 7; ++i) {
            QTest::newRow(views[i]) << i;
        }
    }

    void plannerCaptionsReachTheirFields() {
        Windows w;
        PlannerProbe p = w.planner;
        // The open button's letter asks for a file: counted, no dialog.
        auto* day = p->findChild<DayView*>();
        QVERIFY(day);
        // The open button's handler is cut off so no file dialog blocks the test; the spy still
        // counts the signal.
        QObject::disconnect(day, &DayView::openWanted, p, nullptr);
        qRegisterMetaType<QPushButton*>();
        QSignalSpy opened(day, &DayView::openWanted);
        QFETCH(int, model);
        p.modelBox()->setCurrentIndex(model);
        w.form->Planner1->trigger();
        QVERIFY(Windows::WaitForFocus(p));
        // A hidden box counts as one pass, so the loops below run once over it.
        const int goals = p.goalBox()->isVisible() ? p.goalBox()->count() : 1;
        const int units = p.unitBox()->isVisible() ? p.unitBox()->count() : 1;
        auto* overflowGoal = p->findChild<QComboBox*>(QStringLiteral("overflowGoal"));
        const int overflowGoals = overflowGoal->isVisible() ? overflowGoal->count() : 1;
        int reached = 0;
        // With hidden boxes counting one, g runs over the goal box when it shows and otherwise
        // over the overflow goal box.
        for (int g = 0; g < goals * overflowGoals; ++g) {
            for (int u = 0; u < units; ++u) {
                if (p.goalBox()->isVisible()) {
                    p.goalBox()->setCurrentIndex(g);
                    p.unitBox()->setCurrentIndex(u);
                } else if (overflowGoal->isVisible()) {
                    overflowGoal->setCurrentIndex(g);
                }
                // Lets the selection changes show and hide fields before the walk checks
                // visibility.
                QCoreApplication::processEvents();
                const QString problem = walkCaptions(p, reached);
                QVERIFY2(problem.isEmpty(), qPrintable(problem));
            }
        }
        QVERIFY(reached > 0);
        // Only the day view (index 6) should have fired the open signal, queued after the key.
        QTRY_COMPARE(opened.count() > 0, model == 6); // the button clicks a moment later
    }

    void keys() {
        Form f;
        QSignalSpy clicks(f.button, &QPushButton::clicked);
        const QKeyEvent letterOnButton(QEvent::KeyPress, Qt::Key_F, Qt::NoModifier, "f");
        // A plain letter on a button acts as its mnemonic and clicks it.
        QVERIFY(f.mnemonics.filterKey(f.button, &letterOnButton));
        QCOMPARE(clicks.count(), 1);
        // The same letter typed into an edit box is text.
        QVERIFY(!f.mnemonics.filterKey(f.first, &letterOnButton));
        const QKeyEvent altUnknown(QEvent::KeyPress, Qt::Key_Q, Qt::AltModifier, "q");
        // Alt with a letter nobody owns is still consumed by the filter.
        QVERIFY(f.mnemonics.filterKey(f.first, &altUnknown));
        const QKeyEvent ctrl(QEvent::KeyPress, Qt::Key_C, Qt::ControlModifier, "c");
        // Ctrl combinations pass through, and no step after the first clicked the button.
        QVERIFY(!f.mnemonics.filterKey(f.first, &ctrl));
        QCOMPARE(clicks.count(), 1);
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<MnemonicsTest>(argc, argv);
}
#include "mnemonics_test.moc"
