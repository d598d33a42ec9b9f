// The planner's sensitivity table without a window: its CSV bytes and its
// clipboard text, written out literally, under the C locale and under a
// decimal comma, with fields quoted where a caption needs it.
#include "day_table.h"
#include "planner_table.h"
#include "tavik/planning/day_plan.h"
#include "tavik/planning/question.h"
#include "ui_support.h"

#include <QTranslator>

namespace planning = tavik::planning;
using planning::Model;

// Declared as a metatype so a Question can be a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(planning::Question)

namespace {

// Fixes a 20 s answer time and fills in model, goal, traffic in erlangs and around. The rows then
// set loss, retry, sources, channels or shrinkage themselves.
planning::Question Ask(Model model, planning::Goal goal, double traffic, int around) {
    planning::Question q;
    q.model = model;
    q.goal = goal;
    q.traffic.erlangs = traffic;
    q.answerTime = 20;
    q.around = around;
    return q;
}

// Gives one caption a comma and quotes, as a translation may.
class QuotingTranslator : public QTranslator {
public:
    // Translates one source caption, the blocking column's header, into text with a comma and
    // quotes. For any other text it returns an empty string, and Qt then falls back to the source
    // text.
    QString translate(const char*, const char* source, const char*, int) const override {
        return QString::fromUtf8(source) == QStringLiteral("呼损率") ? QStringLiteral("Loss, \"B\"")
                                                                     : QString();
    }
    // A QTranslator with no file loaded reports itself empty, and this override reports otherwise.
    bool isEmpty() const override { return false; }
};

} // namespace

// One PlannerTableModel serves every row, and each load replaces its answer.
class PlannerTableTest : public QObject {
    Q_OBJECT

    PlannerTableModel table_;

    // The table never solves on its own. It is given the model and the core's answer to that
    // question.
    void load(const planning::Question& q) { table_.setAnswer(q.model, planning::Solve(q)); }

private slots:
    // Restores the C locale so a German row cannot change how the next test formats numbers.
    void cleanup() { QLocale::setDefault(QLocale::c()); }

    void csvAndClipboard_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<planning::Question>("question");
        QTest::addColumn<QByteArray>("csv");
        QTest::addColumn<QString>("clipboard"); // the answer's row
        const QLocale c = QLocale::c(), german(QLocale::German, QLocale::Germany);
        planning::Question b = Ask(Model::ErlangB, planning::Goal::Count, 10, 1);
        // The same bytes serve the C and German rows: the CSV always uses a point, and only the
        // clipboard follows the locale.
        const QByteArray bCsv = "信道数,呼损率\n17,0.0129489\n18,0.00714244\n19,0.0037451\n";
        QTest::newRow("Erlang B, C") << c << b << bCsv << QStringLiteral("18\t0.00714244");
        QTest::newRow("Erlang B, decimal comma")
            << german << b << bCsv << QStringLiteral("18\t0,00714244");
        // The total offered traffic includes the retries. At 44 channels, 35 + 35.5405 × 0.0253463
        // × 0.6 ≈ 35.5405, and the lost traffic is 35.5405 × 0.0253463 × 0.4 ≈ 0.3603.
        planning::Question retry = Ask(Model::Retry, planning::Goal::Count, 35, 1);
        retry.loss = 0.03;
        retry.retry = 0.6;
        QTest::newRow("retries, decimal comma")
            << german << retry
            << QByteArray("信道数,呼损率,总话务量 (Erl),损失话务量 (Erl)\n"
                          "43,0.0336147,35.7204,0.4803\n"
                          "44,0.0253463,35.5405,0.3603\n"
                          "45,0.0188494,35.4004,0.2669\n")
            << QStringLiteral("44\t0,0253463\t35,5405\t0,3603");
        // With 30 sources and 25 Erl, the call congestion stays below the time congestion in every
        // row.
        planning::Question engset = Ask(Model::Engset, planning::Goal::Count, 25, 1);
        engset.sources = 30;
        engset.loss = 0.05;
        QTest::newRow("Engset, decimal comma") << german << engset
                                               << QByteArray("信道数,呼叫阻塞率,时间阻塞率\n"
                                                             "27,0.0850201,0.152505\n"
                                                             "28,0.0294695,0.0755286\n"
                                                             "29,0.00505526,0.0253833\n")
                                               << QStringLiteral("28\t0,0294695\t0,0755286");
        // At 12 agents the occupancy is 10.5 / 12 = 0.875, and with 0.1 shrinkage the scheduled
        // staff is 12 / 0.9 ≈ 13.3, rounded up to 14. The 11 row gives 0.954545 and 13 the same
        // way.
        planning::Question queue = Ask(Model::ErlangC, planning::Goal::Figures, 10.5, 1);
        queue.channels = 12;
        queue.shrinkage = 0.1;
        QTest::newRow("Erlang C, decimal comma")
            << german << queue
            << QByteArray("座席数,等待概率,服务水平,平均应答时间 (s),占用率,排班人数\n"
                          "11,0.832907,0.212104,299.85,0.954545,13\n"
                          "12,0.563901,0.522668,67.67,0.875,14\n"
                          "13,0.368846,0.720612,26.56,0.807692,15\n")
            << QStringLiteral("12\t0,563901\t0,522668\t67,67\t0,875\t14");
    }

    void csvAndClipboard() {
        QFETCH(QLocale, locale);
        QFETCH(planning::Question, question);
        QFETCH(QByteArray, csv);
        QFETCH(QString, clipboard);
        // The default locale is set before the table produces any text, so the clipboard picks up
        // its decimal mark.
        QLocale::setDefault(locale);
        load(question);
        // An empty selection gives the header and every row. Its UTF-8 must match the expected
        // bytes exactly.
        QCOMPARE(table_.text({}, QLatin1Char(',')).toUtf8(), csv);
        const int row = table_.answerRow();
        // Every cell of the answer row is selected, as a user copying that row would.
        QModelIndexList cells;
        for (int c = 0; c < table_.columnCount(); ++c) {
            cells << table_.index(row, c);
        }
        const QStringList copied = table_.text(cells, QLatin1Char('\t')).split(QLatin1Char('\n'));
        QCOMPARE(copied.value(1), clipboard);
        QCOMPARE(copied.value(0), QString::fromUtf8(csv.left(csv.indexOf('\n')))
                                      .replace(QLatin1Char(','), QLatin1Char('\t')));
    }

    // The columns are core's figures of the model, in its order, each headed
    // in the window's words.
    void columnsAreTheModelsFigures_data() {
        QTest::addColumn<planning::Question>("question");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("headers");
        QTest::newRow("Erlang B") << Ask(Model::ErlangB, planning::Goal::Count, 10, 1)
                                  << QStringList{"channels", "blocking"}
                                  << QStringList{"信道数", "呼损率"};
        planning::Question retry = Ask(Model::Retry, planning::Goal::Count, 35, 1);
        retry.retry = 0.6;
        QTest::newRow("retries") << retry
                                 << QStringList{"channels", "blocking", "offered_traffic",
                                                "lost_traffic"}
                                 << QStringList{"信道数", "呼损率", "总话务量 (Erl)",
                                                "损失话务量 (Erl)"};
        planning::Question engset = Ask(Model::Engset, planning::Goal::Count, 25, 1);
        engset.sources = 30;
        QTest::newRow("Engset") << engset
                                << QStringList{"channels", "call_congestion", "time_congestion"}
                                << QStringList{"信道数", "呼叫阻塞率", "时间阻塞率"};
        QTest::newRow("Erlang C") << Ask(Model::ErlangC, planning::Goal::Count, 10.5, 1)
                                  << QStringList{"agents", "wait_probability", "service_level",
                                                 "asa",    "occupancy",        "scheduled"}
                                  << QStringList{"座席数",           "等待概率", "服务水平",
                                                 "平均应答时间 (s)", "占用率",   "排班人数"};
        planning::Question a = Ask(Model::ErlangA, planning::Goal::Figures, 10.5, 1);
        a.channels = 12;
        QTest::newRow("Erlang A")
            << a << QStringList{"agents",        "wait_probability",       "abandon_probability",
                                "service_level", "service_level_answered", "asa",
                                "mean_wait",     "queue_length",           "occupancy",
                                "scheduled"}
            << QStringList{"座席数",
                           "等待概率",
                           "放弃率",
                           "服务水平",
                           "接通呼叫的服务水平",
                           "平均应答时间 (s)",
                           "全部呼叫的平均等待 (s)",
                           "平均队长",
                           "占用率",
                           "排班人数"};
    }

    void columnsAreTheModelsFigures() {
        QFETCH(planning::Question, question);
        QFETCH(QStringList, keys);
        QFETCH(QStringList, headers);
        load(question);
        // The keys are the core's figure names in the core's order, and the headers must follow
        // the same order.
        QCOMPARE(table_.keys(), keys);
        QStringList shown;
        for (int c = 0; c < table_.columnCount(); ++c) {
            shown << table_.headerData(c, Qt::Horizontal, Qt::DisplayRole).toString();
        }
        QCOMPARE(shown, headers);
    }

    // A day's columns are the core's for its shape, as erlangb writes them:
    // a file with contacts at once has their factor beside the hold. The
    // clipboard has the locale's decimal mark, CSV a point.
    void dayColumnsFollowTheShape_data() {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QString>("copied");
        QTest::newRow("C") << QLocale::c()
                           << QStringLiteral(
                                  "09:30\t40\t200\t2\t2.2222\t3.8184\t4\t4\t2.00\t"
                                  "0.836624\t13.11\t0.555556\t0.745803\t0.328256\t26.29\t"
                                  "0.617919\t0.30");
        QTest::newRow("decimal comma")
            << QLocale(QLocale::German, QLocale::Germany)
            << QStringLiteral("09:30\t40\t200\t2\t2,2222\t3,8184\t4\t4\t2,00\t0,836624\t13,11\t"
                              "0,555556\t0,745803\t0,328256\t26,29\t0,617919\t0,30");
    }
    void dayColumnsFollowTheShape() {
        QFETCH(QLocale, locale);
        QFETCH(QString, copied);
        QLocale::setDefault(locale);
        planning::DayQuestion q;
        q.answerTime = 20;
        q.serviceLevel = 0.8;
        // The 09:00 interval is 100 × 180 / 1800 = 10 Erl, which divided by the 1.5 factor gives
        // 6.6667. The 09:30 interval is 40 × 200 / 1800 / 2 = 2.2222. The FTE hours are agents ×
        // 0.5 h: 10 → 5.00 and 4 → 2.00.
        auto plan = planning::PlanDay("interval,calls,aht,concurrency_factor\n"
                                      "09:00,100,180,1.5\n09:30,40,200,2\n",
                                      "day.csv", q);
        QVERIFY(plan);
        DayTableModel day;
        // The table takes a shared pointer to a const plan, moved out of PlanDay's result after
        // the check above.
        day.setPlan(std::make_shared<const planning::DayPlan>(std::move(*plan)));
        QCOMPARE(day.text({}, QLatin1Char(',')),
                 QStringLiteral("区间,呼叫数,平均处理时长 (s),并发系数,话务量 (Erl),精确座席数,"
                                "座席数,排班人数,FTE 工时,服务水平,平均应答时间 (s),占用率,"
                                "实际服务水平,实际等待概率,实际平均应答时间 (s),实际占用率,"
                                "区间末排队数\n"
                                "09:00,100,180,1.5,6.6667,9.0824,10,10,5.00,0.899833,6.28,"
                                "0.666667,0.920129,0.143077,4.90,0.619903,0.35\n"
                                "09:30,40,200,2,2.2222,3.8184,4,4,2.00,0.836624,13.11,0.555556,"
                                "0.745803,0.328256,26.29,0.617919,0.30\n"));
        QModelIndexList row;
        for (int c = 0; c < day.columnCount(); ++c) {
            row << day.index(1, c);
        }
        QCOMPARE(day.text(row, QLatin1Char('\t')).section(QLatin1Char('\n'), 1, 1), copied);
    }

    void captionsWithCommasAndQuotesAreQuoted() {
        QuotingTranslator translator;
        // The translator is installed only around load and text, and removed before the checks so
        // that no other test sees the caption.
        QCoreApplication::installTranslator(&translator);
        load(Ask(Model::ErlangB, planning::Goal::Count, 10, 1));
        const QString csv = table_.text({}, QLatin1Char(','));
        QCoreApplication::removeTranslator(&translator);
        // The field with a comma is wrapped in quotes and its inner quotes doubled: Loss, "B"
        // becomes "Loss, ""B""". A header with no comma or quote stays bare.
        QCOMPARE(csv.section(QLatin1Char('\n'), 0, 0),
                 QStringLiteral("信道数,\"Loss, \"\"B\"\"\""));
        QCOMPARE(csv.section(QLatin1Char('\n'), 1, 1), QStringLiteral("17,0.0129489"));
    }
};

// Runs this test class through RunWindowTests and returns its result.
int main(int argc, char** argv) {
    return RunWindowTests<PlannerTableTest>(argc, argv);
}
#include "planner_table_test.moc"
