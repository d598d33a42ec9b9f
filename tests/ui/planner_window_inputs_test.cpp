// The planner window's inputs as the user types them: each refusal marks the
// field of the input erlangb blames and changes nothing else, a carried
// traffic gives the offered one, and the engine's refusals reach the status
// line. Expected figures are rows of tests/reference/planner_reference.tsv.
#include "planner_table.h"
#include "ui_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

// Each test gets a fresh Windows from init, and cleanup destroys it, so inputs typed in one test
// never carry into the next.
class PlannerWindowInputsTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    // The probe is taken again from the new window in every init. The tests use it with -> for the
    // window's own members, such as field, and through its accessors for the boxes and labels.
    PlannerProbe p;

    // QVERIFY2 reports the missing field's name. It returns only from this helper, so the test is
    // marked failed but its next line still runs.
    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

private slots:
    void init() {
        w = std::make_unique<Windows>();
        p = w->planner;
    }
    void cleanup() { w.reset(); }

    // The refusals erlangb's options and batch rows make of the same
    // questions (tests/cli/cross_front_end_test.py) mark the field of the
    // input they blame, and that field alone.
    void refusalsBlameWhatErlangbBlames_data() {
        // model and goal are indices into the model and goal combo boxes, not names.
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QStringList>("inputs"); // name=value
        QTest::addColumn<QString>("blamed");     // the field; erlangb's option in the row name
        QTest::newRow("--retry: offered with retries past the range")
            << 1 << 2 << QStringList{"channels=1", "traffic=9e7", "retry=0.999999"} << "retry";
        QTest::newRow("--sources: more channels than sources")
            << 4 << 2 << QStringList{"channels=12", "traffic=5", "sources=10"} << "sources";
        QTest::newRow("--agents: an unstable queue")
            << 2 << 1
            << QStringList{"channels=10", "traffic=10", "hold=180", "answerTime=20", "shrinkage=0"}
            << "channels";
        QTest::newRow("--traffic: negative")
            << 0 << 0 << QStringList{"traffic=-1", "loss=0.01"} << "traffic";
        QTest::newRow("--traffic: too large")
            << 0 << 0 << QStringList{"traffic=1e309", "loss=0.01"} << "traffic";
        // answerTime= with nothing after it clears that field. The service-level goal then has no
        // answer time, and the blame falls on serviceLevel, not on the empty field.
        QTest::newRow("--service-level: no answer time")
            << 2 << 0
            << QStringList{"traffic=10", "hold=180",      "answerTime=", "serviceLevel=0.8",
                           "asa=",       "maxOccupancy=", "shrinkage=0"}
            << "serviceLevel";
        QTest::newRow("--service-level: 1")
            << 2 << 0
            << QStringList{"traffic=10", "hold=180",      "answerTime=20", "serviceLevel=1",
                           "asa=",       "maxOccupancy=", "shrinkage=0"}
            << "serviceLevel";
    }

    // Picks the model and goal, types each field in its listed order, and then checks the window
    // after the last input.
    void refusalsBlameWhatErlangbBlames() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(QStringList, inputs);
        QFETCH(QString, blamed);
        p.modelBox()->setCurrentIndex(model);
        p.goalBox()->setCurrentIndex(goal);
        // section('=', 1) takes everything after the first '=', so "asa=" sets an empty text and
        // clears that field.
        for (const QString& pair : inputs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
        // Some refusal must reach the status line; its wording is checked by other tests.
        QVERIFY(!p.status()->text().isEmpty());
        for (const QString& pair : inputs) {
            const QString name = pair.section('=', 0, 0);
            // Every listed field is checked both ways, so a wrongly marked neighbour fails the row
            // as surely as an unmarked culprit.
            QCOMPARE(p->field(name)->property("invalid").toBool(), name == blamed);
        }
    }

    // Gets a valid answer first, then snapshots the table as comma-separated text, so that the
    // refusal can be shown to leave result, table and other fields untouched.
    void badFieldIsMarkedAndChangesNothingElse() {
        p.modelBox()->setCurrentIndex(1);
        set("traffic", "35");
        set("loss", "0.03");
        set("retry", "0.6");
        QCOMPARE(p.result()->text(), QStringLiteral("44 条信道"));
        const QString before = p.tableModel()->text({}, ',');
        set("retry", "1");
        // A retry of exactly 1 is refused: the limit is strict.
        QCOMPARE(p.status()->text(), QStringLiteral("重试率应 < 1"));
        QVERIFY(p->field("retry")->property("invalid").toBool());
        QVERIFY(!p->field("traffic")->property("invalid").toBool());
        QCOMPARE(p->field("traffic")->text(), QStringLiteral("35"));
        QCOMPARE(p.result()->text(), QStringLiteral("44 条信道"));
        QCOMPARE(p.tableModel()->text({}, ','), before);
        set("retry", "x");
        QVERIFY(p.status()->text().contains(QStringLiteral("不是数字")));
        set("retry", "0.6");
        QCOMPARE(p.status()->text(), QString());
        QVERIFY(!p->field("retry")->property("invalid").toBool());
    }

    // Erlang B from a carried traffic: 99 E carried on 100 channels were
    // offered 196.0750 E (tests/reference/overflow_reference.tsv).
    void carriedTrafficGivesTheOfferedTraffic() {
        p.modelBox()->setCurrentIndex(0);
        // Only model 0 has this fourth unit. Index 3 switches the form from offered to carried
        // traffic and swaps the visible fields.
        QCOMPARE(p.unitBox()->count(), 4);
        p.unitBox()->setCurrentIndex(3);
        QCOMPARE(p.unitBox()->currentText(), QStringLiteral("承载话务量"));
        // isVisibleTo checks against the window, so it holds even though the window is never shown
        // here.
        QVERIFY(p->field("carried")->isVisibleTo(p));
        QVERIFY(!p->field("traffic")->isVisibleTo(p));
        set("carried", "99");
        set("carriedOn", "100");
        set("loss", "0.01");
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), QStringLiteral("217 条信道"));
        QVERIFY2(p.details()->text().endsWith(QStringLiteral("提供话务量 196.0750 Erl")),
                 qPrintable(p.details()->text()));
        // Goal 2 asks for the loss on a given channel count. 100 channels at the derived 196.0750
        // E offered lose 0.495091.
        p.goalBox()->setCurrentIndex(2);
        set("channels", "100");
        QCOMPARE(p.result()->text(), QStringLiteral("呼损率 0.495091"));
        set("carried", "100");
        // A carried traffic equal to the channel count is refused, and the limit shown is the
        // count itself.
        QCOMPARE(p.status()->text(), QStringLiteral("承载话务量应小于信道数 100"));
        QVERIFY(p->field("carried")->property("invalid").toBool());
        set("carried", "99");
        set("carriedOn", "-1");
        QCOMPARE(p.status()->text(), QStringLiteral("承载信道数应 >= 0"));
        QVERIFY(p->field("carriedOn")->property("invalid").toBool());
        // Only Erlang B takes a carried traffic: another model has erlangs.
        p.modelBox()->setCurrentIndex(1);
        QCOMPARE(p.unitBox()->count(), 3);
        QCOMPARE(p.unitBox()->currentIndex(), 0);
        QVERIFY(!p->field("carried")->isVisibleTo(p));
    }

    void engineErrorsGoToTheStatusLine() {
        p.modelBox()->setCurrentIndex(2);
        // With 10 E on 10 agents the queue has no steady state. The result shows a dash instead of
        // a stale figure, and 14 agents gives a finite service level again.
        p.goalBox()->setCurrentIndex(1); // figures for a given count
        set("traffic", "10");
        set("channels", "10");
        QVERIFY(p.status()->text().contains(QStringLiteral("队列会无限增长")));
        QCOMPARE(p.result()->text(), QStringLiteral("—"));
        set("channels", "14");
        QCOMPARE(p.result()->text(), QStringLiteral("服务水平 0.88835"));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerWindowInputsTest>(argc, argv);
}
#include "planner_window_inputs_test.moc"
