// The planner window's layout as a planner meets it: panes that keep their
// widths whatever the status line says, the answer's row in view, and the
// window placed beside the calculator.
#include "planner_chart.h"
#include "planner_table.h"
#include "translations.h"
#include "ui_support.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QSplitter>
#include <QTableView>

// Unlike the fixture tests, init builds fresh windows for every slot under the default locale,
// which after cleanup is C, so texts are the planner's Chinese source strings unless a row
// installs another language.
class PlannerLayoutTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    // p is taken from w->planner and must be reassigned whenever w is rebuilt.
    PlannerProbe p;

    // A QVERIFY2 failure inside this helper returns only from set; the calling test records the
    // failure but keeps running.
    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

    // Lets the layouts settle after a change.
    static void settle() {
        // Five rounds of processEvents, not a timed wait, give layout requests posted while
        // handling events time to be handled in turn.
        for (int i = 0; i < 5; ++i) {
            QCoreApplication::processEvents();
        }
    }

private slots:
    void init() {
        w = std::make_unique<Windows>();
        p = w->planner;
    }
    void cleanup() {
        w.reset();
        // Put back because erlangAFormFits installs other translations and locales.
        InstallTranslations(QLocale::c());
        QLocale::setDefault(QLocale::c());
    }

    // At the size it opens with, the Erlang A form shows whole, in either
    // language: no input scrolled out of view.
    void erlangAFormFits_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<int>("goal");
        QTest::addColumn<int>("unit");
        // Chinese rows use QLocale::c(). Goal 0 is agents and 1 is figures; unit 0 is erlangs and
        // 1 is calls.
        const QLocale english(QLocale::English, QLocale::UnitedStates);
        QTest::newRow("Chinese, agents, erlangs") << QLocale::c() << 0 << 0;
        QTest::newRow("Chinese, agents, calls") << QLocale::c() << 0 << 1;
        QTest::newRow("Chinese, figures, calls") << QLocale::c() << 1 << 1;
        QTest::newRow("English, agents, erlangs") << english << 0 << 0;
        QTest::newRow("English, agents, calls") << english << 0 << 1;
        QTest::newRow("English, figures, calls") << english << 1 << 1;
    }

    void erlangAFormFits() {
        QFETCH(QLocale, locale);
        QFETCH(int, goal);
        QFETCH(int, unit);
        // The screen is read from the windows init made, before they are rebuilt under the row's
        // locale.
        const QRect screen = w->form->screen()->availableGeometry();
        if (screen.width() < 1400 || screen.height() < 800) {
            QSKIP("needs a screen of 1400 x 800 or more (tests/ui/offscreen_wide.json)");
        }
        // The windows are rebuilt after the locale is installed, so they come up as under that
        // locale.
        w.reset();
        InstallTranslations(locale);
        QLocale::setDefault(locale);
        w = std::make_unique<Windows>();
        p = w->planner;
        // Model index 3 is Erlang A.
        p.modelBox()->setCurrentIndex(3);
        p.goalBox()->setCurrentIndex(goal);
        p.unitBox()->setCurrentIndex(unit);
        // Opening through the calculator's Planner1 action gives the size and place the planner
        // chooses for itself.
        w->form->Planner1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        settle();
        QCOMPARE(p->size(), QSize(1120, 760));
        auto* scroll = p->findChild<QScrollArea*>();
        QVERIFY(scroll);
        // A scroll range of 0 means the form needs no scrolling at all. The loop then checks each
        // visible input's box lies inside the viewport.
        QCOMPARE(scroll->verticalScrollBar()->maximum(), 0);
        QStringList seen;
        for (QWidget* input : scroll->widget()->findChildren<QWidget*>()) {
            if (!input->isVisible() ||
                !(qobject_cast<QLineEdit*>(input) || qobject_cast<QComboBox*>(input) ||
                  qobject_cast<QSpinBox*>(input))) {
                continue;
            }
            seen << input->objectName();
            const QRect box(input->mapTo(scroll->viewport(), QPoint()), input->size());
            QVERIFY2(scroll->viewport()->rect().contains(box),
                     qPrintable(QStringLiteral("%1 at %2..%3 in a view 0..%4")
                                    .arg(input->objectName())
                                    .arg(box.top())
                                    .arg(box.bottom())
                                    .arg(scroll->viewport()->height() - 1)));
        }
        // Requiring shrinkage and around among the inputs seen keeps the check from passing on an
        // empty or cut-short list.
        QVERIFY2(seen.contains(QStringLiteral("shrinkage")), qPrintable(seen.join(' ')));
        QVERIFY2(seen.contains(QStringLiteral("around")), qPrintable(seen.join(' ')));
        // TAVIK_SHOTS names a folder for a picture of the window, to be looked at.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            // The tag is lower-cased and each run of non-letters becomes "-", so "English, agents,
            // calls" is saved as english-agents-calls.png.
            const QString name = QString::fromLatin1(QTest::currentDataTag());
            p->grab().save(shots + QLatin1Char('/') +
                           name.toLower().replace(QRegularExpression("[^a-z]+"), "-") + ".png");
        }
    }

    // A long message wraps in the left pane; the chart keeps its width.
    void longMessageKeepsThePanes_data() {
        QTest::addColumn<int>("width");
        QTest::newRow("760 wide") << 760;
        QTest::newRow("1000 wide") << 1000;
    }

    void longMessageKeepsThePanes() {
        QFETCH(int, width);
        // Erlang C figures with traffic 10 on 14 agents solves at first. Changing channels to 10
        // then brings the long overload status.
        p.modelBox()->setCurrentIndex(2);
        p.goalBox()->setCurrentIndex(1); // figures for a given count
        set("traffic", "10");
        set("channels", "14");
        p->resize(width, 560);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        settle();
        // The left pane dragged as narrow as it goes.
        auto* splitter = p->findChild<QSplitter*>();
        QVERIFY(splitter);
        // setSizes({1, width}) drags the left pane down to its minimum width.
        splitter->setSizes({1, width});
        settle();
        const int before = p.chart()->width();
        set("channels", "10");
        // Under the C locale the overload status is the planner's own Chinese text.
        QVERIFY(p.status()->text().contains(QStringLiteral("队列会无限增长")));
        settle();
        // The chart keeps the width it had before the long message, and the status label stays no
        // wider than its parent, so the text wraps instead of widening the pane.
        QCOMPARE(p.chart()->width(), before);
        QVERIFY(p.status()->width() <= p.status()->parentWidget()->width());
    }

    // The answer's row in the middle of a short window, and the columns across
    // the whole table.
    void answerRowInView_data() {
        // The answer row is checked three ways: opened at 420 high, shown at 580 then shortened to
        // 420, or traffic typed only after the short window is shown.
        QTest::addColumn<QString>("when");
        QTest::addColumn<QString>("traffic");
        QTest::newRow("opened short, 10 E") << "opened"
                                            << "10";
        QTest::newRow("opened short, 1000 E") << "opened"
                                              << "1000";
        QTest::newRow("shortened, 10 E") << "shortened"
                                         << "10";
        QTest::newRow("typed while short, 1000 E") << "typed"
                                                   << "1000";
    }

    void answerRowInView() {
        QFETCH(QString, when);
        QFETCH(QString, traffic);
        p.aroundBox()->setValue(10);
        if (when != QLatin1String("typed")) {
            set("traffic", traffic);
        }
        p->resize(900, when == QLatin1String("shortened") ? 580 : 420);
        p->show();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        settle();
        if (when == QLatin1String("shortened")) {
            p->resize(900, 420);
            settle();
        }
        if (when == QLatin1String("typed")) {
            set("traffic", traffic);
            settle();
        }
        // answerRow must be above 0, so there are rows above the answer for centring to matter.
        const int row = p.tableModel()->answerRow();
        QVERIFY(row > 0);
        const QRect cell = p.table()->visualRect(p.tableModel()->index(row, 0));
        const QRect view = p.table()->viewport()->rect();
        // Fewer than 8 rows fit the view; this guards that the window is really short.
        QVERIFY2(view.height() < 8 * cell.height(), "the window is not short");
        QVERIFY2(view.contains(cell), qPrintable(QStringLiteral("row at %1..%2 outside 0..%3")
                                                     .arg(cell.top())
                                                     .arg(cell.bottom())
                                                     .arg(view.height())));
        // Centred, with the counts either side in view as well.
        QVERIFY2(std::abs(cell.center().y() - view.center().y()) <= cell.height() / 2,
                 qPrintable(QStringLiteral("row at %1, view's middle %2")
                                .arg(cell.center().y())
                                .arg(view.center().y())));
        // The header's full length equals the viewport width, so the columns fill the table
        // across.
        QCOMPARE(p.table()->horizontalHeader()->length(), view.width());
    }

    // The planner opens beside the calculator, on its screen, covering none
    // of it.
    void opensBesideTheCalculator_data() {
        // Places the calculator: top left, a quarter across and a third down, flush right and 40
        // down, or in the bottom-right corner.
        QTest::addColumn<QString>("where"); // the calculator's place on the screen
        QTest::addColumn<QString>("side");  // the planner's side of it
        QTest::newRow("top left") << "top left"
                                  << "right";
        QTest::newRow("middle") << "middle"
                                << "right";
        QTest::newRow("right edge") << "right edge"
                                    << "left";
        QTest::newRow("bottom right") << "bottom right"
                                      << "left";
    }

    void opensBesideTheCalculator() {
        QFETCH(QString, where);
        QFETCH(QString, side);
        const QRect screen = w->form->screen()->availableGeometry();
        if (screen.width() < 1400 || screen.height() < 800) {
            QSKIP("needs a screen of 1400 x 800 or more (tests/ui/offscreen_wide.json)");
        }
        // frameGeometry includes the window frame, so placement and overlap are judged on outer
        // edges.
        const QSize calc = w->form->frameGeometry().size();
        const QPoint at =
            where == QLatin1String("top left") ? screen.topLeft()
            : where == QLatin1String("middle") ? QPoint(screen.width() / 4, screen.height() / 3)
            : where == QLatin1String("right edge")
                ? QPoint(screen.right() + 1 - calc.width(), screen.top() + 40)
                : screen.bottomRight() + QPoint(1, 1) - QPoint(calc.width(), calc.height());
        w->form->move(at);
        w->form->Planner1->trigger();
        QVERIFY(QTest::qWaitForWindowExposed(p));
        const QRect planner = p->frameGeometry();
        const QRect calculator = w->form->frameGeometry();
        QVERIFY2(!planner.intersects(calculator),
                 qPrintable(QStringLiteral("planner %1,%2 %3x%4 covers the calculator at %5,%6")
                                .arg(planner.x())
                                .arg(planner.y())
                                .arg(planner.width())
                                .arg(planner.height())
                                .arg(calculator.x())
                                .arg(calculator.y())));
        QVERIFY(screen.contains(planner));
        if (side == QLatin1String("right")) {
            // Strict comparisons, since right() is the last pixel column; equality would mean
            // sharing a column.
            QVERIFY(planner.left() > calculator.right());
        } else {
            QVERIFY(planner.right() < calculator.left());
        }
        // Reopened, it stays where it was.
        p->hide();
        // Moved 5 px while hidden, it must reopen there rather than be placed beside the
        // calculator again.
        p->move(planner.topLeft() + QPoint(5, 5));
        w->form->Planner1->trigger();
        QCOMPARE(p->frameGeometry().topLeft(), planner.topLeft() + QPoint(5, 5));
    }

    // Every input reached by the keyboard shows whole, however short the
    // window and however the focus got there.
    void focusedInputInView_data() {
        // Model 2 is Erlang C and model 1 retry; the heights are short enough that the form must
        // scroll.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("height");
        QTest::addColumn<QString>("how"); // "tab" from the first input or "mnemonic"
        QTest::newRow("Erlang C, 480 high, tab") << 2 << 480 << "tab";
        QTest::newRow("Erlang C, 600 high, tab") << 2 << 600 << "tab";
        QTest::newRow("Erlang C, 480 high, mnemonic") << 2 << 480 << "mnemonic";
        QTest::newRow("retry, 420 high, mnemonic") << 1 << 420 << "mnemonic";
    }

    void focusedInputInView() {
        QFETCH(int, model);
        QFETCH(int, height);
        QFETCH(QString, how);
        p.modelBox()->setCurrentIndex(model);
        p->resize(900, height);
        w->form->Planner1->trigger();
        // Focus must arrive before keys are sent, or the presses would go elsewhere.
        QVERIFY(Windows::WaitForFocus(p));
        settle();
        auto* scroll = p->findChild<QScrollArea*>();
        QVERIFY(scroll);
        if (how == QLatin1String("tab")) {
            p.modelBox()->setFocus();
            // Up to 30 Tab presses from the model box. The bound ends the loop if aroundBox is
            // never reached, and the QCOMPARE below then fails.
            for (int i = 0; i < 30 && QApplication::focusWidget() != p.aroundBox(); ++i) {
                Key(Qt::Key_Tab);
            }
        } else {
            Key(Qt::Key_I, Qt::AltModifier); // 表格范围(&I)
        }
        QCOMPARE(QApplication::focusWidget(), p.aroundBox());
        settle();
        // The box is mapped into the viewport's coordinates, so it only lies inside the viewport's
        // rect if the scroll area followed the focus.
        const QRect box(p.aroundBox()->mapTo(scroll->viewport(), QPoint()), p.aroundBox()->size());
        QVERIFY2(scroll->viewport()->rect().contains(box),
                 qPrintable(QStringLiteral("box at %1..%2 in a view 0..%3")
                                .arg(box.top())
                                .arg(box.bottom())
                                .arg(scroll->viewport()->height() - 1)));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerLayoutTest>(argc, argv);
}
#include "planner_layout_test.moc"
