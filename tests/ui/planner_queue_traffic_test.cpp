// The planner window's traffic of a queue's agents: the goal beside the
// agents and the figures for Erlang C and Erlang A, its fields, its answer
// and a field the engine refuses. The figures are those of
// tests/reference/capacity_reference.tsv.
#include "planner_chart.h"
#include "ui_support.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

// Checks the traffic goal of the queue models: given agents and targets, the window reports the
// traffic they can carry. ask chooses the model and then the goal, so the goal list belongs to
// that model. It checks that goal index 2 is labelled 话务量 (traffic), then types each "field=value"
// pair. The tests then read the status, result and details, or check which fields show. init
// builds a fresh Windows for each test and cleanup discards it.
class PlannerQueueTrafficTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;

    // Types into the field named by its key. A missing key fails with the name, and QVERIFY2
    // leaves only this helper.
    void set(const QString& name, const QString& text) {
        QLineEdit* edit = p->field(name);
        QVERIFY2(edit, qPrintable(name));
        edit->setText(text);
    }

    void ask(int model, const QStringList& pairs) {
        p.modelBox()->setCurrentIndex(model);
        p.goalBox()->setCurrentIndex(2);
        QCOMPARE(p.goalBox()->currentText(), QStringLiteral("话务量"));
        for (const QString& pair : pairs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
    }

private slots:
    void init() {
        w = std::make_unique<Windows>();
        p = w->planner;
    }
    void cleanup() { w.reset(); }

    void theGoalShowsTheAgentsAndTargetsNoTraffic() {
        // Both queue models offer three goals. Traffic and calls hide because the traffic is the
        // answer, and the abandonment target shows only for model 3.
        for (int model : {2, 3}) {
            p.modelBox()->setCurrentIndex(model);
            QCOMPARE(p.goalBox()->count(), 3);
            p.goalBox()->setCurrentIndex(2);
            for (const char* shown : {"channels", "hold", "period", "answerTime", "serviceLevel",
                                      "asa", "maxOccupancy", "shrinkage"}) {
                QVERIFY2(p->field(shown)->isVisibleTo(p), shown);
            }
            QVERIFY(!p->field("traffic")->isVisibleTo(p));
            QVERIFY(!p->field("calls")->isVisibleTo(p));
            QCOMPARE(p->field("maxAbandon")->isVisibleTo(p), model == 3);
        }
    }

    void erlangCsTrafficForAServiceLevel() {
        ask(2, {"channels=10", "hold=180", "period=3600", "answerTime=20", "serviceLevel=0.8",
                "asa=", "maxOccupancy=", "shrinkage=0.2"});
        QCOMPARE(p.status()->text(), QString());
        // 7.2970 Erl × 3600 s / 180 s = 145.94 calls per hour, matching the details. The service
        // level lands on the 0.8 target.
        QCOMPARE(p.result()->text(), QStringLiteral("7.2970 Erl"));
        QCOMPARE(p.details()->text(),
                 QStringLiteral("每 3600 s 145.9408 次呼叫；等待概率 0.270061；服务水平 0.8；"
                                "平均应答时间 17.98 s；占用率 0.729704；排班 13 人"));
    }

    void erlangAsTrafficMayPassTheAgents() {
        ask(3, {"channels=3", "hold=200", "patience=20", "period=1800", "answerTime=",
                "serviceLevel=", "asa=", "maxOccupancy=", "maxAbandon=0.5", "shrinkage=0"});
        QCOMPARE(p.status()->text(), QString());
        // Three agents carry about 4.95 Erl because callers leave. 4.9544 × 1800 / 200 ≈ 44.59
        // calls, as the details begin.
        QCOMPARE(p.result()->text(), QStringLiteral("4.9544 Erl"));
        QVERIFY2(p.details()->text().startsWith(QStringLiteral("每 1800 s 44.5892 次呼叫；")),
                 qPrintable(p.details()->text()));
        // TAVIK_SHOTS names a folder for a picture of the window, to be looked at.
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            p->resize(1100, 760);
            p->show();
            QVERIFY(QTest::qWaitForWindowExposed(p));
            QCoreApplication::processEvents();
            p->grab().save(shots + QStringLiteral("/queue-traffic.png"));
        }
    }

    void aFractionalCountOfErlangAIsMarked() {
        ask(3, {"channels=7.5", "hold=180", "patience=300", "answerTime=20", "serviceLevel=0.8"});
        // 7.5 agents are refused. The result shows a dash, the status asks for a whole agent
        // count, and the field is marked.
        QCOMPARE(p.result()->text(), QStringLiteral("—"));
        QCOMPARE(p.status()->text(), QStringLiteral("座席数应为整数"));
        QVERIFY(p->field("channels")->property("invalid").toBool());
    }
};

// Runs this test class through RunWindowTests and returns its result.
int main(int argc, char** argv) {
    return RunWindowTests<PlannerQueueTrafficTest>(argc, argv);
}

#include "planner_queue_traffic_test.moc"
