// The planner window's day plan: a small file of two queues staffed for
// 80 % in 20 s with 30 % shrinkage (the figures as erlangb agents
// --intervals prints them for the same file and targets), restaffed on a
// target's change, a row no count can staff, a failed save that leaves the
// old file, a large day's progress and the window closed while it runs.
#include "planner_day_support.h"

#include <QLabel>
#include <QLineSeries>
#include <QProgressBar>
#include <QTableView>

#include <grp.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

const QString kHeader =
    QStringLiteral("区间,队列,呼叫数,平均处理时长 (s),话务量 (Erl),精确座席数,"
                   "座席数,排班人数,FTE 工时,服务水平,平均应答时间 (s),占用率,实际服务水平,"
                   "实际等待概率,实际平均应答时间 (s),实际占用率,区间末排队数\n");
const QString kRows = QStringLiteral(
    "09:00,A,100,180,10.0000,13.0372,14,20,10.00,0.88835,7.84,0.714286,0.923608,0.123867,5.10,"
    "0.639869,0.43\n"
    "09:30,A,0,180,0.0000,0.0000,0,0,0.00,1,0.00,0,0,1,-,-,10.42\n"
    "09:00,B,50,240,6.6667,9.3904,10,15,7.50,0.86776,12.57,0.666667,0.917473,0.112584,7.20,"
    "0.573687,0.33\n"
    "09:30,B,80,240,10.6667,13.9346,14,20,10.00,0.807089,18.34,0.761905,0.860387,0.191997,"
    "11.90,0.719905,0.75\n");
const QString kTotals =
    QStringLiteral("合计,呼叫数,FTE 工时,峰值座席数,峰值区间,服务水平,"
                   "平均应答时间 (s),实际服务水平,实际平均应答时间 (s),"
                   "低于目标的区间数\n"
                   "A,100,10.00,14,09:00,0.88835,7.84,0.923608,5.10,0\n"
                   "B,130,17.50,14,09:30,0.830424,16.12,0.882343,10.09,0\n"
                   "全部队列,230,27.50,24,09:00,0.855609,12.52,0.900285,7.92,0\n");

constexpr uid_t kNobody = 65534;

// Runs body in a forked child as uid and gid 65534; 0 when it held.
int AsNobody(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                        ::setuid(kNobody) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

class PlannerDayWindowTest : public QObject, PlannerDayFixture {
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY(dir_.isValid()); }

    void cleanup() { closeWindows(); }

    void aDayInTablesAndAChart() {
        open(kSmall);
        QCOMPARE(p.modelBox()->currentText(), QStringLiteral("日计划（区间文件）"));
        QVERIFY(p->field("serviceLevel")->isVisibleTo(p));
        QVERIFY(p->field("shrinkage")->isVisibleTo(p));
        QVERIFY(!p->field("maxAbandon")->isVisibleTo(p)); // nobody in the file hangs up
        QVERIFY(!p->field("traffic")->isVisibleTo(p));
        QVERIFY(p.totalsTable()->isVisibleTo(p));
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.dayFileLabel()->text(), QStringLiteral("day.csv"));
        QCOMPARE(p.result()->text(), QStringLiteral("峰值 24 名座席（09:00）"));
        QCOMPARE(p.details()->text(),
                 QStringLiteral("4 个区间；呼叫 230 次；FTE 工时 27.50；"
                                "服务水平 0.855609；平均应答时间 12.52\u00a0s"));
        QCOMPARE(p.table()->model(), static_cast<QAbstractItemModel*>(p.dayModel()));
        QCOMPARE(cell(p.dayModel(), 3, 5), QStringLiteral("13.9346"));
        QCOMPARE(cell(p.dayModel(), 1, 9), QStringLiteral("1"));
        QCOMPARE(cell(p.dayTotalsModel(), 2, 0), QStringLiteral("全部队列"));
        QCOMPARE(p.dayModel()->text({}, QLatin1Char(',')), kHeader + kRows);
        QCOMPARE(p.dayTotalsModel()->text({}, QLatin1Char(',')), kTotals);
        QCOMPARE(seriesNames(), (QStringList{"A 呼叫数", "A 排班座席", "B 呼叫数", "B 排班座席"}));
        const auto* agents = static_cast<QLineSeries*>(p.chart()->chart()->series().at(3));
        QCOMPARE(agents->points(), (QList<QPointF>{{0, 15}, {1, 20}}));
        // Saved as erlangb writes it: the intervals, then the totals.
        const QString csv = dir_.filePath(QStringLiteral("plan.csv"));
        QVERIFY(p->saveCsv(csv));
        QFile saved(csv);
        QVERIFY(saved.open(QIODevice::ReadOnly));
        // The bytes erlangb writes for the same day (cli_files_test.sh).
        QCOMPARE(saved.readAll(), kCsv);
        const QString svg = dir_.filePath(QStringLiteral("plan.svg"));
        QVERIFY(p->saveImage(svg));
        QFile image(svg);
        QVERIFY(image.open(QIODevice::ReadOnly) && image.readAll().contains("<svg"));
        // Back to Erlang C, its own table.
        p.modelBox()->setCurrentIndex(2);
        QCOMPARE(p.table()->model(), static_cast<QAbstractItemModel*>(p.tableModel()));
        QVERIFY(!p.totalsTable()->isVisibleTo(p));
    }

    void aTargetChangeRestaffs() {
        open(kSmall);
        TypeInto(p->field("asa"), QStringLiteral("10"));
        settle();
        QCOMPARE(p.dayTotalsModel()->text({}, QLatin1Char(',')).section('\n', 2, 3),
                 QStringLiteral("B,130,19.00,15,09:30,0.908326,7.29,0.935606,4.83,0\n"
                                "全部队列,230,29.00,25,09:00,0.899641,7.52,0.930389,4.95,0"));
        // A refused target is marked and said; the plan waits for a good one.
        TypeInto(p->field("shrinkage"), QStringLiteral("1.5"));
        QVERIFY(p->field("shrinkage")->property("invalid").toBool());
        QCOMPARE(p.status()->text(), QStringLiteral("缩减率应 < 1"));
        QVERIFY(!p.table()->isEnabled());
        TypeInto(p->field("shrinkage"), QStringLiteral("0"));
        settle();
        QCOMPARE(cell(p.dayModel(), 0, 7), QStringLiteral("14"));
        QCOMPARE(p.status()->text(), QString());
        QVERIFY(p.table()->isEnabled());
        // No target anywhere: the service level's field is marked.
        for (const char* target : {"serviceLevel", "asa"}) {
            p->field(target)->clear();
        }
        QVERIFY(p->field("serviceLevel")->property("invalid").toBool());
        QCOMPARE(p.status()->text(), QStringLiteral("配置座席至少需要一个目标"));
    }

    // A service level is measured against an answer time: without one the
    // answer time's field is marked and the plan waits; an ASA alone needs
    // none.
    void aServiceLevelNeedsAnAnswerTime() {
        open(kSmall);
        p->field("answerTime")->clear();
        QVERIFY(p->field("answerTime")->property("invalid").toBool());
        QVERIFY(!p->field("serviceLevel")->property("invalid").toBool());
        QCOMPARE(p.status()->text(), QStringLiteral("请填写应答时限"));
        QVERIFY(!p->busy());
        QVERIFY(!p.table()->isEnabled()); // the last plan greyed
        QCOMPARE(p.dayModel()->text({}, QLatin1Char(',')), kHeader + kRows);
        p->field("serviceLevel")->clear();
        TypeInto(p->field("asa"), QStringLiteral("10"));
        settle();
        QVERIFY(!p->field("answerTime")->property("invalid").toBool());
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.dayTotalsModel()->text({}, QLatin1Char(',')).section('\n', 3, 3),
                 QStringLiteral("全部队列,230,29.00,25,09:00,-,7.52,-,4.95,-"));
        // Back in Erlang C, staffing for the ASA alone needs no answer time
        // either; a service level does, and its field says so.
        p.modelBox()->setCurrentIndex(2);
        QCOMPARE(p->field("answerTime")->text(), QString());
        QVERIFY(!p->field("answerTime")->property("invalid").toBool());
        TypeInto(p->field("serviceLevel"), QStringLiteral("0.8"));
        QVERIFY(p->field("serviceLevel")->property("invalid").toBool());
        QCOMPARE(p.status()->text(), QStringLiteral("服务水平目标需要应答时限"));
    }

    // A row no count can staff keeps its place without figures, is said by
    // its line, and the rest are staffed.
    void aRowNoCountCanStaffIsSaid() {
        open("interval,calls,aht\n08:00,100,180\n08:30,999999990,180\n");
        TypeInto(p->field("answerTime"), QStringLiteral("1"));
        TypeInto(p->field("serviceLevel"), QStringLiteral("0.99999"));
        settle();
        QCOMPARE(p.dayModel()->rowCount(), 2);
        QCOMPARE(cell(p.dayModel(), 0, 5), QStringLiteral("27"));
        QCOMPARE(cell(p.dayModel(), 1, 5), QStringLiteral("—"));
        QVERIFY2(p.status()->text().startsWith(QStringLiteral("day.csv:3: ")),
                 qPrintable(p.status()->text()));
        QCOMPARE(p.result()->text(), QStringLiteral("峰值 27 名座席（08:00）"));
    }

    // The sample day of the README, as erlangb totals it.
    void theSampleDay() {
        w = std::make_unique<Windows>();
        p = w->planner;
        p.modelBox()->setCurrentIndex(6);
        QVERIFY(p->openDay(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../docs/examples/day.csv")));
        settle();
        QCOMPARE(p.dayModel()->rowCount(), 96);
        QCOMPARE(p.dayTotalsModel()->text({}, QLatin1Char(',')).section('\n', 1, 3),
                 QStringLiteral("Sales,2998,340.00,29,10:30,0.844607,11.94,0.843122,12.21,4\n"
                                "Support,4298,769.00,64,09:30,0.83154,15.15,0.819015,17.70,13\n"
                                "全部队列,7296,1109.00,90,10:00,0.836909,13.83,0.828921,15.44,17"));
        shoot(QStringLiteral("day-plan.png"));
        InstallTranslations(QLocale(QLocale::English, QLocale::UnitedStates));
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        w = std::make_unique<Windows>();
        p = w->planner;
        p.modelBox()->setCurrentIndex(6);
        QVERIFY(p->openDay(QStringLiteral(QT_TESTCASE_SOURCEDIR "/../docs/examples/day.csv")));
        settle();
        QCOMPARE(p.result()->text(), QStringLiteral("Peak 90 agents (10:00)"));
        shoot(QStringLiteral("day-plan-en.png"));
    }

    // A folder the user may not write to: the save fails, is said as a
    // failure, and the file there stays as it was.
    void aFailedSaveKeepsTheFile() {
        open(kSmall);
        QTemporaryDir locked;
        QVERIFY(locked.isValid());
        const QString path = locked.filePath(QStringLiteral("plan.csv"));
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly) && old.write("old\n") == 4);
        old.close();
        QVERIFY(::chmod(QFile::encodeName(path).constData(), 0644) == 0);
        QVERIFY(::chmod(QFile::encodeName(locked.path()).constData(), 0555) == 0);
        const auto kept = [&] {
            QFile file(path);
            return file.open(QIODevice::ReadOnly) && file.readAll() == "old\n";
        };
        if (::geteuid() == 0) {
            // Root writes anywhere: the user is nobody, in a child that
            // shows no window (it shares the parent's display connection).
            QCOMPARE(AsNobody([&] { return !p->writeCsv(path).isEmpty() && kept(); }), 0);
        } else {
            // Our own writable file would be written in place, as the memo
            // writes it: one we may not write either cannot be saved.
            QVERIFY(::chmod(QFile::encodeName(path).constData(), 0444) == 0);
            QVERIFY(!p->writeCsv(path).isEmpty());
            QVERIFY(kept());
        }
        ::chmod(QFile::encodeName(locked.path()).constData(), 0755);
        // The failure in a message box, never as success: a folder that is a file.
        BoxWatcher boxes;
        QVERIFY(!p->saveCsv(path + QStringLiteral("/plan.csv")));
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().name, QStringLiteral("saveErrorBox"));
        QVERIFY(boxes.boxes.first().text.startsWith(QStringLiteral("无法保存 ")));
        QVERIFY(kept());
    }

    // A day of 60000 rows shows its progress; a new target replaces the
    // staffing under way; closing the window mid-way waits for it.
    void aLargeDayStaysResponsive() {
        QByteArray text = "interval,calls,aht\n";
        for (int i = 0; i < 60000; ++i) {
            text += QByteArray::number(i) + ',' + QByteArray::number(50 + i % 100) + ",180\n";
        }
        w = std::make_unique<Windows>();
        p = w->planner;
        p.modelBox()->setCurrentIndex(6);
        QVERIFY(p->openDay(write(QStringLiteral("year.csv"), text)));
        QTRY_VERIFY(p.dayProgress()->isVisibleTo(p));
        QVERIFY(p->busy());
        TypeInto(p->field("serviceLevel"), QStringLiteral("0.9"));
        settle();
        QVERIFY(!p.dayProgress()->isVisibleTo(p));
        QCOMPARE(p.dayModel()->rowCount(), 60000);
        // 50 calls of 180 s in 30 minutes for 90 % in 20 s, as erlangb staffs them.
        QCOMPARE(cell(p.dayModel(), 0, 5), QStringLiteral("9"));
        TypeInto(p->field("serviceLevel"), QStringLiteral("0.8"));
        QVERIFY(p->busy());
        w.reset(); // mid-way
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerDayWindowTest>(argc, argv);
}

#include "planner_day_window_test.moc"
