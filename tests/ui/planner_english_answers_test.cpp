// The planner's answers, units and status messages read as English. Expected
// figures are rows of tests/reference/planner_reference.tsv.
#include "planner_english_support.h"

#include <QGridLayout>

// Each slot opens the windows under the English locale, picks a form with choose and types its
// inputs with set. The checks read the labels straight after the last edit with no wait, so the
// planner has already answered by then.
class PlannerEnglishAnswersTest : public QObject, PlannerEnglishFixture {
    Q_OBJECT

private slots:
    // Runs after every data row. closeWindows drops the windows and puts translations and the
    // default locale back to C, so no row inherits another's locale or field values.
    void cleanup() { closeWindows(); }

    // Model and goal are combo-box indices in EveryForm's order: 0 Erlang B, 1 retry, 2 Erlang C,
    // 3 Erlang A, 4 Engset. Goals follow each model's list. Fields not named in inputs keep their
    // defaults.
    void answersInEnglish_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QStringList>("inputs"); // name=value
        QTest::addColumn<QString>("result");
        QTest::addColumn<QString>("details");
        // asa= and maxOccupancy= set those fields to empty text rather than leaving their defaults
        // in place.
        const QStringList queue{"traffic=10", "hold=180",      "answerTime=20", "serviceLevel=0.8",
                                "asa=",       "maxOccupancy=", "shrinkage=0"};
        // Both Erlang C rows share these details because both describe the same 14-agent team: the
        // agents goal finds 14, and the figures goal is given channels=14. Occupancy is traffic
        // over agents: 10 / 14 = 0.714286.
        const QString queueDetails =
            "P(wait) 0.174132; Service level 0.88835; ASA 7.84 s; Occupancy 0.714286; Scheduled 14";
        // The exact count 1028.8499 is shown beside the whole count the result gives, 1029.
        QTest::newRow("Erlang B channels")
            << 0 << 0 << QStringList{"traffic=1000", "loss=0.01"} << "1029 channels"
            << "Exact 1028.8499; Blocking 0.00994189; Traffic 1000.0000 Erl";
        QTest::newRow("Erlang B traffic")
            << 0 << 1 << QStringList{"channels=15", "loss=0.01"} << "8.1080 Erl"
            << "Blocking 0.01";
        QTest::newRow("Erlang B blocking")
            << 0 << 2 << QStringList{"traffic=10", "channels=15"} << "Blocking 0.0364969"
            << "Blocking 0.0364969; Traffic 10.0000 Erl";
        // The figures are consistent. Blocked traffic is 0.0253463 × 35.5405 = 0.9008 Erl. Of
        // that, 0.6 retries, which adds 0.5405 to the 35 Erl offered, and 0.4 × 0.9008 = 0.3603
        // Erl is lost.
        QTest::newRow("retry channels")
            << 1 << 0 << QStringList{"traffic=35", "loss=0.03", "retry=0.6"} << "44 channels"
            << "Exact 43.4088; Blocking 0.0253463; Total offered 35.5405 Erl; Lost 0.3603 Erl; "
               "Traffic 35.0000 Erl";
        QTest::newRow("Erlang C agents") << 2 << 0 << queue << "14 agents" << queueDetails;
        QTest::newRow("Erlang C figures") << 2 << 1 << (QStringList(queue) << "channels=14")
                                          << "Service level 0.88835" << queueDetails;
        // Patience lets callers abandon, so one agent fewer than Erlang C's 14 is enough; the
        // details state that comparison on a line of their own.
        QTest::newRow("Erlang A agents")
            << 3 << 0 << (QStringList(queue) << "patience=300") << "13 agents"
            << "Erlang C would need 14\nP(wait) 0.225797; P(abandon) 0.0249633; Service level "
               "0.858178; Service level (answered) 0.880149; ASA 6.91 s; Mean wait of all callers "
               "7.49 s; Mean queue length 0.416055; Occupancy 0.750028; Scheduled 13";
        QTest::newRow("Engset blocking")
            << 4 << 2 << QStringList{"traffic=50", "channels=60", "sources=100"}
            << "Call congestion 0.00879169"
            << "Call congestion 0.00879169; Time congestion 0.0110381; Traffic 50.0000 Erl";
    }
    // Result and details are compared as whole strings, so the digits, the decimal mark and the
    // unit words are all part of the check.
    void answersInEnglish() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(QStringList, inputs);
        QFETCH(QString, result);
        QFETCH(QString, details);
        open(kEnglish);
        choose(model, goal, 0);
        // section('=', 0, 0) is the text before the first '=' and section('=', 1) all after it, so
        // "asa=" types an empty text.
        for (const QString& pair : inputs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
        // An empty status shows that the inputs were accepted before the answer is read.
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.result()->text(), result);
        QCOMPARE(p.details()->text(), details);
    }

    // The unit beside a field, in the third column of the field's row.
    void unitsInEnglish_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        // Unit is the traffic unit box's index: 0 erlangs, 1 calls, 2 CCS.
        QTest::addColumn<int>("unit"); // the traffic's
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("expected");
        QTest::newRow("channels") << 0 << 2 << 0 << "channels"
                                  << "channels";
        QTest::newRow("agents") << 2 << 1 << 0 << "channels"
                                << "agents";
        QTest::newRow("erlangs") << 0 << 0 << 0 << "traffic"
                                 << "Erl";
        QTest::newRow("CCS") << 0 << 0 << 2 << "traffic"
                             << "CCS";
        QTest::newRow("calls") << 0 << 0 << 1 << "calls"
                               << "calls";
        QTest::newRow("hold") << 2 << 0 << 0 << "hold"
                              << "s";
        QTest::newRow("sources") << 4 << 0 << 0 << "sources"
                                 << "sources";
        // The loss row's unit label exists and is visible but holds empty text.
        QTest::newRow("loss") << 0 << 0 << 0 << "loss"
                              << "";
    }
    void unitsInEnglish() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(int, unit);
        QFETCH(QString, field);
        QFETCH(QString, expected);
        open(kEnglish);
        choose(model, goal, unit);
        QWidget* edit = p->field(field);
        // The unit label is found by its grid position rather than by name, so the field's parent
        // must be laid out with a QGridLayout.
        auto* grid = qobject_cast<QGridLayout*>(edit->parentWidget()->layout());
        QVERIFY(grid);
        int row = 0, column = 0, rows = 0, columns = 0;
        // Only the row is used; column 2 of that row holds the unit label.
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rows, &columns);
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(row, 2)->widget());
        // isVisibleTo(p) is used because the window is never shown here, so isVisible would be
        // false for every widget.
        QVERIFY(label && label->isVisibleTo(p));
        QCOMPARE(label->text(), expected);
    }

    void statusInEnglish_data() {
        QTest::addColumn<int>("model");
        QTest::addColumn<int>("goal");
        QTest::addColumn<QStringList>("inputs"); // name=value
        // Field names the input expected to carry the "invalid" mark, which is not always the one
        // typed into.
        QTest::addColumn<QString>("field");      // the one marked
        QTest::addColumn<QString>("status");
        QTest::newRow("retry of 1") << 1 << 0 << QStringList{"retry=1"} << "retry"
                                    << "Retry rate must be below 1";
        QTest::newRow("retry not a number") << 1 << 0 << QStringList{"retry=x"} << "retry"
                                            << "Retry rate is not a number";
        QTest::newRow("no traffic") << 0 << 0 << QStringList{"traffic="} << "traffic"
                                    << "Traffic is required";
        QTest::newRow("negative shrinkage")
            << 2 << 0 << QStringList{"shrinkage=-0.1"} << "shrinkage"
            << "Shrinkage must be 0 or more";
        QTest::newRow("loss of 1") << 0 << 0 << QStringList{"loss=1"} << "loss"
                                   << "Blocking must be between 0 and 1";
        QTest::newRow("no hold") << 2 << 0 << QStringList{"hold=0"} << "hold"
                                 << "Average handling time must be above 0";
        // Agents equal to the traffic, 10 on 10, are refused: agents must be strictly above the
        // traffic.
        QTest::newRow("queue never served")
            << 2 << 1 << QStringList{"traffic=10", "channels=10"} << "channels"
            << "Agents must exceed the traffic: with 10 Erl on 10 agents the queue grows "
               "without limit";
        // Channels 120 against 100 sources puts the mark on sources, not on channels.
        QTest::newRow("more channels than sources")
            << 4 << 2 << QStringList{"channels=120", "sources=100"} << "sources"
            << "Channels cannot exceed the number of sources, 100";
    }
    void statusInEnglish() {
        QFETCH(int, model);
        QFETCH(int, goal);
        QFETCH(QStringList, inputs);
        QFETCH(QString, field);
        QFETCH(QString, status);
        open(kEnglish);
        choose(model, goal, 0);
        for (const QString& pair : inputs) {
            set(pair.section('=', 0, 0), pair.section('=', 1));
        }
        QCOMPARE(p.status()->text(), status);
        // A widget without the "invalid" dynamic property gives an empty QVariant, whose toBool()
        // is false, so an unmarked field fails.
        QVERIFY(p->field(field)->property("invalid").toBool());
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerEnglishAnswersTest>(argc, argv);
}
#include "planner_english_answers_test.moc"
