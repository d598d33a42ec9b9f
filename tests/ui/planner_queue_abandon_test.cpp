// The planner window's Erlang A: callers who hang up. The agents for the
// targets with Erlang C's count beside them, the figures of a given count,
// the abandonment target, the chart's curves and targets, and the table's
// bytes. The figures are the published check (100 calls in 30 minutes,
// 180 s handling, 300 s patience, 80 % in 20 s) and rows of
// tests/reference/planner_reference.tsv.
#include "planner_chart.h"
#include "planner_table.h"
#include "ui_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScatterSeries>
#include <QSpinBox>

// Drives the planner window's Erlang A form through a PlannerProbe: it types into line edits by
// field name, picks entries in the model, goal, unit and around boxes, then reads back the status
// line, result, details, table model and chart series. init builds a fresh Windows before every
// test and takes p from it, and cleanup drops it, so no test sees another's fields. publishedCheck
// fills every field the form uses. Most tests start from it and change one or two fields to see
// how the answer, the error marks or the chart follow.
class PlannerQueueAbandonTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;

    // Looks up the line edit named by its field key and types text into it. A missing field fails
    // with the key as message; QVERIFY2 then returns only from this helper, but the failure is
    // still recorded.
    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

    // Erlang A with the published check's inputs, as calls in a period.
    void publishedCheck(int goal) {
        // The model's label is checked right after choosing index 3, so a reordered model box
        // fails here instead of later with puzzling figures.
        p.modelBox()->setCurrentIndex(3);
        QCOMPARE(p.modelBox()->currentText(), QStringLiteral("Erlang A（排队，有放弃）"));
        // Goal 0 gives an agent count as the answer, and goal 1 gives the figures of a given
        // count, as the tests below read them.
        p.goalBox()->setCurrentIndex(goal);
        p.unitBox()->setCurrentIndex(1);
        // Around 1 goes with the three-row table of 12 to 14 agents below, one row on each side of
        // the answer.
        p.aroundBox()->setValue(1);
        // Each entry is "field=value", and an empty value clears the field. So ASA, occupancy and
        // abandonment start with no target, and only the 80 % in 20 s target counts.
        for (const char* pair : {"calls=100", "period=1800", "hold=180", "patience=300",
                                 "answerTime=20", "serviceLevel=0.8", "asa=", "maxOccupancy=",
                                 "maxAbandon=", "shrinkage=0.3", "channels=13"}) {
            const QString text = QLatin1String(pair);
            set(text.section('=', 0, 0), text.section('=', 1));
        }
    }

    // Keeps the chart's own series order, since the chart test compares the whole list, order
    // included.
    QStringList seriesNames() const {
        QStringList names;
        for (QAbstractSeries* s : p.chart()->chart()->series()) {
            names << s->name();
        }
        return names;
    }

private slots:
    void init() {
        w = std::make_unique<Windows>();
        p = w->planner;
    }
    void cleanup() { w.reset(); }

    void patienceOnlyWhereCallersHangUp() {
        // Index 2 is the model the traffic tests use for Erlang C. Nobody hangs up there, so both
        // abandonment fields hide.
        p.modelBox()->setCurrentIndex(2);
        QVERIFY(!p->field("patience")->isVisibleTo(p));
        QVERIFY(!p->field("maxAbandon")->isVisibleTo(p));
        p.modelBox()->setCurrentIndex(3);
        QVERIFY(p->field("patience")->isVisibleTo(p));
        QVERIFY(p->field("maxAbandon")->isVisibleTo(p));
        // With goal 1 no target is met, so the abandonment and service level targets hide.
        // Patience stays because it still shapes the figures.
        p.goalBox()->setCurrentIndex(1); // figures: no targets to meet
        QVERIFY(p->field("patience")->isVisibleTo(p));
        QVERIFY(!p->field("maxAbandon")->isVisibleTo(p));
        QVERIFY(!p->field("serviceLevel")->isVisibleTo(p));
    }

    // At 13 agents Erlang A meets the 0.8 target (0.858178). Erlang C, with no one leaving the
    // queue, needs 14.
    void agentsWithErlangCsCountBeside() {
        publishedCheck(0);
        // An empty status line means the inputs were accepted.
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), QStringLiteral("13 名座席"));
        QCOMPARE(p.details()->text(),
                 QStringLiteral("Erlang C 需要 14 名座席\n等待概率 0.225797；放弃率 0.0249633；"
                                "服务水平 0.858178；接通呼叫的服务水平 0.880149；"
                                "平均应答时间 6.91 s；全部呼叫的平均等待 7.49 s；"
                                "平均队长 0.416055；占用率 0.750028；排班 19 人"));
        QCOMPARE(p.tableModel()->text({}, QLatin1Char(',')),
                 QStringLiteral(
                     "座席数,等待概率,放弃率,服务水平,接通呼叫的服务水平,平均应答时间 (s),"
                     "全部呼叫的平均等待 (s),平均队长,占用率,排班人数\n"
                     "12,0.331802,0.0427111,0.772279,0.806736,11.86,12.81,0.711852,0.797741,18\n"
                     "13,0.225797,0.0249633,0.858178,0.880149,6.91,7.49,0.416055,0.750028,19\n"
                     "14,0.14526,0.0139837,0.916792,0.929794,3.88,4.20,0.233062,0.704297,20\n"));
        // The answer is the 13-agent row, index 1 among the three data rows. The header line is
        // not counted.
        QCOMPARE(p.tableModel()->answerRow(), 1);
    }

    void figuresOfAGivenCount() {
        publishedCheck(1);
        QCOMPARE(p.status()->text(), QString());
        // The figures for the 13 channels set by publishedCheck match the 13-agent row of the
        // table above.
        QCOMPARE(p.result()->text(), QStringLiteral("服务水平 0.858178"));
        QVERIFY2(!p.details()->text().contains(QStringLiteral("Erlang C")),
                 qPrintable(p.details()->text()));
        // More traffic than agents: Erlang C has no answer, Erlang A has one.
        set("calls", "200");
        set("channels", "15");
        // 200 calls × 180 s / 1800 s gives 20 Erl against 15 agents.
        QCOMPARE(p.status()->text(), QString());
        QVERIFY2(p.details()->text().contains(QStringLiteral("放弃率 0.")),
                 qPrintable(p.details()->text()));
    }

    void abandonmentAloneIsATarget() {
        publishedCheck(0);
        set("serviceLevel", "");
        set("maxAbandon", "0.01");
        QCOMPARE(p.status()->text(), QString());
        // 13 agents abandon 0.0249633 and 14 abandon 0.0139837, both above 0.01, so 15 is the
        // first count that meets the target.
        QCOMPARE(p.result()->text(), QStringLiteral("15 名座席"));
        // Erlang C has nobody hang up: there is no count of its to show.
        QVERIFY2(!p.details()->text().contains(QStringLiteral("Erlang C")),
                 qPrintable(p.details()->text()));
        set("maxAbandon", "");
        // With both targets empty the status reads that staffing needs at least one target, and
        // the mark lands on the service level field.
        QCOMPARE(p.status()->text(), QStringLiteral("配置座席至少需要一个目标"));
        QVERIFY(p->field("serviceLevel")->property("invalid").toBool());
        set("maxAbandon", "1.5");
        // 1.5 is outside 0 to 1. Only maxAbandon is marked, and the earlier mark on service level
        // is cleared.
        QCOMPARE(p.status()->text(), QStringLiteral("最大放弃率应在 0 和 1 之间"));
        QVERIFY(p->field("maxAbandon")->property("invalid").toBool());
        QVERIFY(!p->field("serviceLevel")->property("invalid").toBool());
    }

    void patienceOutOfRangeIsMarked() {
        publishedCheck(0);
        set("patience", "0");
        // A patience of 0 is refused and its field marked. Setting 300 again restores 13 agents,
        // so the error does not stick.
        QCOMPARE(p.status()->text(), QStringLiteral("平均耐心时间应 > 0"));
        QVERIFY(p->field("patience")->property("invalid").toBool());
        set("patience", "300");
        QCOMPARE(p.result()->text(), QStringLiteral("13 名座席"));
    }

    void chartShowsBothSharesAndTheTargets() {
        publishedCheck(0);
        set("maxAbandon", "0.03");
        QCOMPARE(p.status()->text(), QString());
        // Each target line follows the curves, and the answer mark comes last.
        QCOMPARE(seriesNames(),
                 (QStringList{"服务水平", "放弃率", "服务水平目标", "放弃率目标", "答案"}));
        set("asa", "10");
        // ASA's curve and target each join their own group, and the answer stays last.
        QCOMPARE(seriesNames(), (QStringList{"服务水平", "放弃率", "平均应答时间", "服务水平目标",
                                             "放弃率目标", "平均应答时间目标", "答案"}));
        // The last series is taken to be the answer's scatter mark. At 13 agents the abandon rate
        // is 0.025, under 0.03, and the ASA is 6.91 s, under 10, so 13 still answers.
        const QPointF mark =
            static_cast<QScatterSeries*>(p.chart()->chart()->series().constLast())->at(0);
        QCOMPARE(mark.x(), 13.0);
        QVERIFY(mark.y() >= 0.8);
        // TAVIK_SHOTS names a folder for a picture of the window, to be looked at.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            // The window is only shown when a picture is wanted. Events are processed before
            // grabbing so the layout is done.
            p->resize(1100, 760);
            p->show();
            QVERIFY(QTest::qWaitForWindowExposed(p));
            QCoreApplication::processEvents();
            p->grab().save(shots + QStringLiteral("/erlang-a.png"));
        }
    }
};

// Runs this test class through RunWindowTests and returns its result as the exit code.
int main(int argc, char** argv) {
    return RunWindowTests<PlannerQueueAbandonTest>(argc, argv);
}

#include "planner_queue_abandon_test.moc"
