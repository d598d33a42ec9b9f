// The planner window: its menu item, each model's typical flow (result line,
// highlighted row, copied text, CSV bytes, the chart's mark), a bad input
// greying the answer, the file dialogs and failed saves. Expected figures are
// rows of tests/reference/planner_reference.tsv.
#include "planner_chart.h"
#include "planner_table.h"
#include "ui_support.h"

#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScatterSeries>
#include <QSpinBox>
#include <QTableView>
#include <QTemporaryDir>
#include <QTimer>

// As in the inputs tests, each test builds and destroys its own Windows. dir_ lives as long as the
// test object, so every test's files go in one temporary folder, which is removed when the object
// is destroyed.
class PlannerWindowTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;
    QTemporaryDir dir_;

    // A missing field fails with its name through QVERIFY2, which returns from this helper only.
    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

    // Finds the chart's answerMarker series by object name and returns its first point. If no
    // series has that name it returns a default QPointF at the origin, so the comparisons in flows
    // fail rather than crash.
    QPointF marker() const {
        for (QAbstractSeries* s : p.chart()->chart()->series()) {
            if (s->objectName() == QLatin1String("answerMarker")) {
                return static_cast<QScatterSeries*>(s)->at(0);
            }
        }
        return {};
    }

private slots:
    void init() {
        w = std::make_unique<Windows>();
        p = w->planner;
    }
    void cleanup() { w.reset(); }

    // The planner begins hidden. Triggering the menu action a second time, after hide, shows the
    // same window with its typed traffic still in place, so the window is not rebuilt.
    void menuItemShowsAndRaisesKeepingInputs() {
        QVERIFY(!p->isVisible());
        w->form->Planner1->trigger();
        QVERIFY(p->isVisible());
        // Waits for focus before typing, so the text goes into a window that is really active.
        QVERIFY(Windows::WaitForFocus(p));
        set("traffic", "123");
        p->hide();
        w->form->Planner1->trigger();
        QVERIFY(p->isVisible());
        QCOMPARE(p->field("traffic")->text(), QStringLiteral("123"));
        QVERIFY(p->parentWidget() == w->form.get()); // no task-bar entry of its own
    }

    // answerCount is the first-column text of the highlighted row. detail only has to occur
    // somewhere in the details label.
    void flows_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<QStringList>("inputs"); // name=value
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("answerCount");
        QTest::addColumn<QString>("detail");
        QTest::newRow("Erlang B channels")
            << 0 << QStringList{"traffic=1000", "loss=0.01"} << "1029 条信道"
            << "1029"
            << "精确解 1028.8499 条";
        QTest::newRow("retry channels")
            << 1 << QStringList{"traffic=35", "loss=0.03", "retry=0.6"} << "44 条信道"
            << "44"
            << "精确解 43.4088 条";
        QTest::newRow("Erlang C agents")
            << 2 << QStringList{"traffic=10", "hold=180",      "answerTime=20", "serviceLevel=0.8",
                                "asa=",       "maxOccupancy=", "shrinkage=0"}
            << "14 名座席"
            << "14"
            << "等待概率 0.174132";
        QTest::newRow("Engset channels")
            << 4 << QStringList{"traffic=50", "loss=0.01", "sources=100"} << "60 条信道"
            << "60"
            << "时间阻塞率";
    }

    // One pass through each output of a typical answer: result and details, highlighted table row,
    // clipboard, CSV file and chart marker. Each check relies on the answer computed by the inputs
    // above.
    void flows() {
        QFETCH(int, model);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, answerCount);
        QFETCH(QString, detail);
        p.modelBox()->setCurrentIndex(model);
        p.goalBox()->setCurrentIndex(0);
        for (const QString& pair : inputs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), result);
        QVERIFY2(p.details()->text().contains(detail), qPrintable(p.details()->text()));

        // If the answer row were 0, row - 1 would give an invalid index whose data is also
        // invalid, and the last check would pass without testing anything.
        const int row = p.tableModel()->answerRow();
        QVERIFY(row >= 0);
        QCOMPARE(p.tableModel()->index(row, 0).data().toString(), answerCount);
        QVERIFY(p.tableModel()->index(row, 0).data(Qt::BackgroundRole).isValid());
        QVERIFY(!p.tableModel()->index(row - 1, 0).data(Qt::BackgroundRole).isValid());

        p.table()->selectRow(row);
        p->copySelection();
        // The copy is the header line followed by the selected row, tab-separated.
        const QStringList copied = QApplication::clipboard()->text().split('\n');
        QCOMPARE(copied.at(0), p.tableModel()->text({}, '\t').section('\n', 0, 0));
        QVERIFY(copied.at(1).startsWith(answerCount + '\t'));

        const QString csv = dir_.filePath(QStringLiteral("table.csv"));
        QVERIFY(p->saveCsv(csv));
        QFile file(csv);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray bytes = file.readAll();
        // The file must hold exactly the table's comma text in UTF-8: nothing before it and no
        // changed line endings.
        QCOMPARE(bytes, p.tableModel()->text({}, ',').toUtf8());
        QVERIFY(bytes.contains('\n' + answerCount.toUtf8() + ','));

        const QPointF mark = marker();
        // Model 2 charts service level against agents, so the marker sits at the agent count with
        // y at least the 0.8 target. The other models chart loss at the offered traffic, which
        // relies on traffic and loss being the first and second inputs of each row.
        if (model == 2) {
            QCOMPARE(mark.x(), answerCount.toDouble()); // the service level at the answer
            QVERIFY(mark.y() >= 0.8);
        } else {
            QCOMPARE(mark.x(), inputs.at(0).section('=', 1).toDouble());
            QVERIFY(mark.y() <= inputs.at(1).section('=', 1).toDouble());
        }
    }

    // Tab passes the table in one step, so that the buttons under it can
    // be reached from the keyboard.
    void tabPassesTheTable_data() {
        QTest::addColumn<int>("model");
        QTest::newRow("Erlang B") << 0;
        QTest::newRow("retry") << 1;
        QTest::newRow("Erlang C") << 2;
        QTest::newRow("Engset") << 4;
    }

    void tabPassesTheTable() {
        QFETCH(int, model);
        p.modelBox()->setCurrentIndex(model);
        // The window must be shown and focused before keyboard focus can move between its widgets.
        w->form->Planner1->trigger();
        QVERIFY(Windows::WaitForFocus(p));
        p.aroundBox()->setFocus(); // the form's last input
        QCOMPARE(QApplication::focusWidget(), p.aroundBox());
        // Each Key press moves one step in the tab chain, so the table takes exactly one stop
        // before the buttons.
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.table());
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.copyButton());
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.csvButton());
        Key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), p.imageButton());
    }

    // Assistive technology is told where the answer is, and the table
    // always has a current cell while it has rows.
    void answerRowIsCurrentAndDescribed_data() {
        QTest::addColumn<QString>("traffic");
        QTest::addColumn<QString>("answerCount");
        QTest::newRow("10 E") << "10"
                              << "18";
        QTest::newRow("1000 E") << "1000"
                                << "1029";
    }

    // Only traffic is typed; the window's other starting inputs give the answers in the data rows.
    // The current cell must be in the answer row, and only that cell carries the accessible
    // description.
    void answerRowIsCurrentAndDescribed() {
        QFETCH(QString, traffic);
        QFETCH(QString, answerCount);
        set("traffic", traffic);
        const QModelIndex current = p.table()->currentIndex();
        QVERIFY(current.isValid());
        QCOMPARE(p.tableModel()->index(current.row(), 0).data().toString(), answerCount);
        QCOMPARE(current.data(Qt::AccessibleDescriptionRole).toString(), QStringLiteral("答案"));
        QVERIFY(!p.tableModel()->index(0, 0).data(Qt::AccessibleDescriptionRole).isValid());
    }

    // The sizes erlangb answers, answered here too.
    void largeSizes_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QStringList>("inputs"); // name=value
        QTest::addColumn<QString>("result");
        // These sizes run to tens of millions of channels. The expected strings are exact, with no
        // rounding or scientific form in the result line.
        QTest::newRow("Erlang B channels for 7e7 E")
            << 0 << 0 << QStringList{"traffic=70000000", "loss=0.01"} << "69300099 条信道";
        QTest::newRow("blocking of 1e8 channels at 9e7 E")
            << 0 << 2 << QStringList{"traffic=90000000", "channels=100000000"} << "呼损率 0";
        QTest::newRow("retry channels for 5e7 E")
            << 1 << 0 << QStringList{"traffic=50000000", "loss=0.01", "retry=0.5"}
            << "49748843 条信道";
    }

    void largeSizes() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        p.modelBox()->setCurrentIndex(model);
        p.goalBox()->setCurrentIndex(goal);
        for (const QString& pair : inputs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), result);
    }

    // A number past the double range is said to be too large, and any bad
    // input greys the answer left from before until the inputs are mended.
    void badInputGreysTheAnswer_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("status");
        QTest::newRow("traffic 1e400") << "traffic"
                                       << "1e400"
                                       << "话务量太大";
        QTest::newRow("loss 1e309") << "loss"
                                    << "1e309"
                                    << "呼损率太大";
        QTest::newRow("traffic -5") << "traffic"
                                    << "-5"
                                    << "话务量应 > 0";
        QTest::newRow("loss x") << "loss"
                                << "x"
                                << "呼损率不是数字";
    }

    // The starting inputs already show 18 channels. The field's text is kept so that typing it
    // back can prove the window recovers fully.
    void badInputGreysTheAnswer() {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QString, status);
        QCOMPARE(p.result()->text(), QStringLiteral("18 条信道"));
        const QString kept = p->field(name)->text();
        set(name, text);
        QCOMPARE(p.status()->text(), status);
        // The earlier answer stays on screen but disabled, and the chart is faded instead of
        // cleared.
        QCOMPARE(p.result()->text(), QStringLiteral("18 条信道"));
        QVERIFY(!p.result()->isEnabled());
        QVERIFY(!p.details()->isEnabled());
        QVERIFY(!p.table()->isEnabled());
        QVERIFY(p.chart()->chart()->opacity() < 1);
        set(name, kept);
        QCOMPARE(p.status()->text(), QString());
        QVERIFY(p.result()->isEnabled());
        QVERIFY(p.details()->isEnabled());
        QVERIFY(p.table()->isEnabled());
        // Recovery must restore full opacity exactly, not just some higher value.
        QCOMPARE(p.chart()->chart()->opacity(), 1.0);
    }

    // After a file dialog the planner is active again, the focus on the
    // button that opened the dialog.
    void fileDialogGivesTheFocusBack_data() {
        QTest::addColumn<QString>("button");
        QTest::newRow("CSV") << "csvButton";
        QTest::newRow("image") << "imageButton";
    }

    // Space presses the focused button, which opens a modal file dialog and blocks in its event
    // loop. The timer runs inside that loop every 5 ms and rejects the first file dialog it finds,
    // and seen proves one opened.
    void fileDialogGivesTheFocusBack() {
        QFETCH(QString, button);
        auto* pressed = p->findChild<QPushButton*>(button);
        QVERIFY(pressed);
        w->form->Planner1->trigger();
        QVERIFY(Windows::WaitForFocus(p));
        pressed->setFocus();
        bool seen = false;
        QTimer closer;
        closer.setInterval(5);
        connect(&closer, &QTimer::timeout, [&] {
            if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
                seen = true;
                dialog->reject();
            }
        });
        closer.start();
        Key(Qt::Key_Space);
        closer.stop();
        QVERIFY(seen);
        QVERIFY(Windows::WaitForFocus(p));
        QCOMPARE(QApplication::focusWidget(), pressed);
    }

    // A plain file stands where the save path expects a folder, so writing into it must fail.
    // saveCsv returns false, and QTRY_COMPARE waits until BoxWatcher has seen exactly one box, the
    // save error.
    void failedSaveIsReported() {
        QFile blocker(dir_.filePath(QStringLiteral("not-a-folder")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        BoxWatcher boxes;
        QVERIFY(!p->saveCsv(blocker.fileName() + QStringLiteral("/table.csv")));
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().name, QStringLiteral("saveErrorBox"));
    }

    void imagesAsPngAndSvg() {
        // The window is given a size first, so the chart has an area to render.
        p->resize(900, 600);
        const QString png = dir_.filePath(QStringLiteral("chart.png"));
        const QString svg = dir_.filePath(QStringLiteral("chart.svg"));
        QVERIFY(p->saveImage(png));
        QVERIFY(p->saveImage(svg));
        QFile a(png), b(svg);
        QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
        // The two files differ in format by their suffix alone: the PNG starts with the PNG
        // signature and the SVG holds an svg element.
        QVERIFY(a.read(8).startsWith("\x89PNG"));
        QVERIFY(b.readAll().contains("<svg"));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerWindowTest>(argc, argv);
}
#include "planner_window_test.moc"
