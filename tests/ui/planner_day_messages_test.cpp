// The planner's day plan says what is wrong with a file: its bad rows one a
// line with their columns, each bound of a cell and the patience's ratio, in
// both languages, as the reader's own messages write them.
#include "planner_day_support.h"
#include "planner_messages.h"

#include <QLabel>

#include <cmath>

class PlannerDayMessagesTest : public QObject, PlannerDayFixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Closing also puts the translations and default locale back to C, so a slot that switched to
    // English does not carry it into the next slot.
    void cleanup() { closeWindows(); }

    void badRowsAreListed() {
        QByteArray text = "interval,calls,aht\n09:00,x,180\n09:30,10,0\n";
        for (int i = 0; i < 21; ++i) {
            text += "10:00,,180\n";
        }
        open(text);
        const QStringList lines = p.status()->text().split('\n');
        // The 23 bad rows give 20 listed lines plus one summary: 23 − 20 = 3, hence "另有 3 行有误" as
        // the 21st line.
        QCOMPARE(lines.size(), 21);
        QCOMPARE(lines.at(0), QStringLiteral("day.csv:2: 列 calls：'x' 不是有效的数字"));
        QCOMPARE(lines.at(1),
                 QStringLiteral("day.csv:3: 列 hold：'0' 不是大于 0 且至多 10^7 秒的时间"));
        QCOMPARE(lines.at(2), QStringLiteral("day.csv:4: 列 calls：缺少数值"));
        QCOMPARE(lines.at(20), QStringLiteral("… 另有 3 行有误"));
        // With any bad row no plan is shown: the day model stays empty and the result shows a
        // dash.
        QCOMPARE(p.dayModel()->rowCount(), 0);
        QCOMPARE(p.result()->text(), QStringLiteral("—"));
        // In English, the words of erlangb.
        InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        open("interval,calls,aht\n09:00,x,180\n09:30,10,0\n10:00,1e13,180\n");
        QCOMPARE(p.status()->text(),
                 QStringLiteral("day.csv:2: column calls: 'x' is not a valid floating point value\n"
                                "day.csv:3: column hold: '0' is not a time above 0 and up to "
                                "10^7 seconds\n"
                                "day.csv:4: column calls: '1e13' is not a count from 0 to 10^12"));
        // A missing file makes openDay return false, and the status shows the system's error text
        // with the full path.
        QVERIFY(!p->openDay(dir_.filePath(QStringLiteral("missing.csv"))));
        QCOMPARE(p.status()->text(), QStringLiteral("Cannot read %1: No such file or directory")
                                         .arg(dir_.filePath(QStringLiteral("missing.csv"))));
    }

    // Each bound of a day file's cells, in both languages, as the reader's
    // own messages write it.
    void boundsInBothLanguages_data() {
        QTest::addColumn<QByteArray>("row");
        QTest::addColumn<QString>("chinese");
        QTest::addColumn<QString>("english");
        // Each row fills the seven-column header below; empty cells are left blank, so each row
        // trips only the one bound its name says.
        QTest::newRow("calls") << QByteArray("09:00,1e13,180,,,,")
                               << QStringLiteral("列 calls：'1e13' 不是 0 到 10^12 之间的数量")
                               << QStringLiteral("column calls: '1e13' is not a count from 0 to "
                                                 "10^12");
        QTest::newRow("hold") << QByteArray("09:00,10,1e8,,,,")
                              << QStringLiteral("列 hold：'1e8' 不是大于 0 且至多 10^7 秒的时间")
                              << QStringLiteral("column hold: '1e8' is not a time above 0 and up "
                                                "to 10^7 seconds");
        QTest::newRow("answer time")
            << QByteArray("09:00,10,180,-1,,,")
            << QStringLiteral("列 answer_time：'-1' 不是 0 到 10^7 秒之间的时间")
            << QStringLiteral("column answer_time: '-1' is not a time from 0 to 10^7 seconds");
        QTest::newRow("contacts")
            << QByteArray("09:00,10,180,,101,,")
            << QStringLiteral("列 concurrency：'101' 不是 1 到 100 之间的整数同时接待数")
            << QStringLiteral("column concurrency: '101' is not a whole count of contacts at "
                              "once from 1 to 100");
        QTest::newRow("factor")
            << QByteArray("09:00,10,180,,,101,")
            << QStringLiteral("列 concurrency_factor：'101' 不是 1 到 100 之间的系数")
            << QStringLiteral("column concurrency_factor: '101' is not a factor from 1 to 100");
        // A patience of 0.001 s against a handling time of 180 s is a ratio of about 5.6e-6, below
        // the 0.0001 floor.
        QTest::newRow("patience")
            << QByteArray("09:00,10,180,,,,0.001")
            << QStringLiteral("列 patience：耐心时间应为处理时长的 0.0001 至 10000000000 倍")
            << QStringLiteral("column patience: the patience must be from 0.0001 to "
                              "10000000000 handling times");
        // 1e12 calls is still within the count bound, but 1e12 × 180 s / 1800 s = 1e11 erlangs,
        // which is over 10^8, so the traffic check refuses it.
        QTest::newRow("traffic")
            << QByteArray("09:00,1e12,180,,,,")
            << QStringLiteral("列 calls：'1e12' 次呼叫、每次 180 s、在 1800 s 内的话务量为 "
                              "100000000000 Erl，超过一个队列所能承受的 10^8 Erl")
            << QStringLiteral("column calls: '1e12' calls of 180 s in 1800 s are 100000000000 "
                              "erlangs, "
                              "more than the 10^8 a queue takes");
    }
    void boundsInBothLanguages() {
        QFETCH(QByteArray, row);
        QFETCH(QString, chinese);
        QFETCH(QString, english);
        const QByteArray text =
            "interval,calls,aht,answer_time,concurrency,concurrency_factor,patience\n" + row + "\n";
        open(text);
        QCOMPARE(p.status()->text(), QStringLiteral("day.csv:2: ") + chinese);
        // Switched after the Chinese check, so the same text is read again in English by the fresh
        // windows of the second open().
        InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        open(text);
        QCOMPARE(p.status()->text(), QStringLiteral("day.csv:2: ") + english);
    }

    // The refusal of a patience the engine cannot take, in both languages.
    void patienceRatioInBothLanguages() {
        // The refusal is built directly, with no file, to check that its message gives the same
        // ratio bounds as the patience row above.
        const tavik::planner::DomainError e(tavik::planning::Input::Patience,
                                            tavik::planner::Rule::PatienceRatio, NAN, 0.001);
        // The second argument is the subject the sentence is built around, given in the matching
        // language.
        QCOMPARE(PlannerMessages::Refusal(e, QStringLiteral("耐心时间")),
                 QStringLiteral("耐心时间应为处理时长的 0.0001 至 10000000000 倍"));
        InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        QCOMPARE(PlannerMessages::Refusal(e, QStringLiteral("the patience")),
                 QStringLiteral("the patience must be from 0.0001 to 10000000000 handling times"));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerDayMessagesTest>(argc, argv);
}

#include "planner_day_messages_test.moc"
