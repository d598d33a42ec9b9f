// The planner's saves and the plans they save: a device, a pipe and a hard
// link written where they are; the Excel CSV's byte-order mark; an old plan
// greyed and not saved while a new file computes; the window closed
// mid-staffing.
#include "planner_day_support.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QProgressBar>
#include <QTableView>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace {

// A day long enough to show its progress, staffed in a second or more.
QByteArray LargeDay() {
    QByteArray text = "interval,calls,aht\n";
    for (int i = 0; i < 20000; ++i) {
        text += QByteArray::number(i) + ',' + QByteArray::number(50 + i % 100) + ",180\n";
    }
    return text;
}

struct stat Stat(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class PlannerDayFilesTest : public QObject, PlannerDayFixture {
    Q_OBJECT

    // Whether the plan on show may be copied and saved, and is not greyed.
    bool live() const {
        const bool buttons = p.copyButton()->isEnabled() && p.csvButton()->isEnabled() &&
                             p.imageButton()->isEnabled();
        const bool shown = p.table()->isEnabled() && p.totalsTable()->isEnabled() &&
                           p.chart()->chart()->opacity() == 1.0;
        if (buttons != shown) {
            qWarning("buttons %d, plan shown %d", buttons, shown);
        }
        return buttons && shown;
    }
    bool greyed() const {
        return !p.copyButton()->isEnabled() && !p.csvButton()->isEnabled() &&
               !p.imageButton()->isEnabled() && !p.table()->isEnabled() &&
               !p.totalsTable()->isEnabled() && p.chart()->chart()->opacity() < 1.0;
    }
    bool noButtons() const {
        return !p.copyButton()->isEnabled() && !p.csvButton()->isEnabled() &&
               !p.imageButton()->isEnabled();
    }

private slots:
    void initTestCase() {
        QVERIFY(dir_.isValid());
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
    }

    void cleanup() { closeWindows(); }

    // A device, a pipe and a hard link are written where they are; a full
    // device is said as a failure and stays a device.
    void savesWriteWhereTheFileIs() {
        open(kSmall);
        // A pipe with a reader already there: the CSV is smaller than its buffer.
        const QString fifo = dir_.filePath(QStringLiteral("plan.fifo"));
        QVERIFY(::mkfifo(QFile::encodeName(fifo).constData(), 0644) == 0);
        const int reader = ::open(QFile::encodeName(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QVERIFY(reader >= 0);
        QVERIFY(p->saveCsv(fifo));
        QByteArray got(kCsv.size() + 100, '\0');
        got.truncate(std::max<ssize_t>(0, ::read(reader, got.data(), got.size())));
        ::close(reader);
        QCOMPARE(got, kCsv);
        QVERIFY(S_ISFIFO(Stat(fifo).st_mode));
        // A hard link: both names the new bytes, one file of two links.
        const QString plan = write(QStringLiteral("plan.csv"), "old\n");
        const QString link = dir_.filePath(QStringLiteral("plan-link.csv"));
        QVERIFY(::link(QFile::encodeName(plan).constData(), QFile::encodeName(link).constData()) ==
                0);
        QVERIFY(p->saveCsv(plan));
        QCOMPARE(Bytes(link), kCsv);
        QCOMPARE(Stat(plan).st_nlink, nlink_t(2));
        QVERIFY(p->saveImage(link + QStringLiteral(".svg")));
        // A full device, made here where that is allowed (root) so that a
        // fault replaces no device of the system's: a message box, and still
        // the device. Another user's save cannot replace /dev/full.
        QString full = dir_.filePath(QStringLiteral("full"));
        if (::mknod(QFile::encodeName(full).constData(), S_IFCHR | 0666, makedev(1, 7)) != 0) {
            full = QStringLiteral("/dev/full");
        }
        BoxWatcher boxes;
        QVERIFY(!p->saveCsv(full));
        QVERIFY(!p->saveImage(full));
        QTRY_COMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes.at(0).name, QStringLiteral("saveErrorBox"));
        QCOMPARE(boxes.boxes.at(0).text,
                 QStringLiteral("无法保存 %1：%2").arg(full, qt_error_string(ENOSPC)));
        QCOMPARE(boxes.boxes.at(1).text, boxes.boxes.at(0).text);
        QVERIFY(S_ISCHR(Stat(full).st_mode));
    }

    // Excel reads UTF-8 only after its byte-order mark: the same bytes after it.
    void excelCsvHasTheMark() {
        open(kSmall);
        const QString path = dir_.filePath(QStringLiteral("excel.csv"));
        QCOMPARE(p->writeCsv(path, PlannerWindow::CsvKind::Excel), QString());
        QCOMPARE(Bytes(path), QByteArray("\xEF\xBB\xBF") + kCsv);
        QCOMPARE(p->writeCsv(path), QString());
        QCOMPARE(Bytes(path), kCsv);
    }

    // No file yet: nothing to copy or save.
    void noFileNoSave() {
        dayPage();
        QCOMPARE(p.dayModel()->rowCount(), 0);
        QVERIFY(noButtons());
    }

    // A new file greys the old plan and keeps it from the clipboard and the
    // saves until its own plan is shown; the old file's complaint goes.
    void aNewFileGreysTheOldPlan() {
        dayPage();
        QCOMPARE(p.status()->text(), QStringLiteral("请打开区间文件"));
        QVERIFY(p->openDay(write(QStringLiteral("small.csv"), kSmall)));
        QCOMPARE(p.status()->text(), QString()); // not the missing file's complaint
        QVERIFY(p->busy());
        settle();
        QVERIFY(live());
        // No event has run since the open: the new plan cannot have come.
        QVERIFY(p->openDay(write(QStringLiteral("large.csv"), LargeDay())));
        QVERIFY(p->busy());
        QCOMPARE(p.dayFileLabel()->text(), QStringLiteral("large.csv"));
        QCOMPARE(p.status()->text(), QString());
        QVERIFY(greyed());
        QCOMPARE(p.dayModel()->rowCount(), 4); // the old one, greyed
        if (qEnvironmentVariableIsSet("TAVIK_SHOTS")) {
            p->resize(1280, 900);
            p->show();
            shoot(p, QStringLiteral("day-greyed.png"));
        }
        settle();
        QCOMPARE(p.dayModel()->rowCount(), 20000);
        QVERIFY(live());
    }

    // A new file whose plan is stopped (a bad target) or fails (bad rows)
    // leaves the old plan greyed or gone, never saved as the new one's.
    void aStoppedOrFailedPlanStaysUnsaved() {
        open(kSmall);
        QVERIFY(p->openDay(write(QStringLiteral("large.csv"), LargeDay())));
        p->field("shrinkage")->setText(QStringLiteral("1.5"));
        settle();
        QCOMPARE(p.dayModel()->rowCount(), 4);
        QVERIFY(greyed());
        p->field("shrinkage")->setText(QStringLiteral("0.3"));
        QVERIFY(greyed());
        settle();
        QVERIFY(live());
        QVERIFY(p->openDay(write(QStringLiteral("bad.csv"), "interval,calls,aht\n09:00,x,180\n")));
        QVERIFY(greyed());
        settle();
        QCOMPARE(p.dayModel()->rowCount(), 0);
        QVERIFY(noButtons());
        QVERIFY(p.status()->text().startsWith(QStringLiteral("bad.csv:2: ")));
    }

    // Closing the planner mid-staffing stops it, with nothing shown for it;
    // reopened, it staffs the file again and says nothing is wrong.
    void closingStopsTheStaffing() {
        dayPage();
        p->show();
        QVERIFY(p->openDay(write(QStringLiteral("large.csv"), LargeDay())));
        QVERIFY(p->busy());
        p->close();
        settle();
        QCOMPARE(p.dayModel()->rowCount(), 0); // its answer dropped
        QVERIFY(!p.dayProgress()->isVisibleTo(p));
        QVERIFY(noButtons());
        p->showFromMenu();
        QVERIFY(p->busy());
        QCOMPARE(p.status()->text(), QString());
        QCOMPARE(p.dayFileLabel()->text(), QStringLiteral("large.csv"));
        settle();
        QCOMPARE(p.dayModel()->rowCount(), 20000);
        QVERIFY(live());
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<PlannerDayFilesTest>(argc, argv);
}

#include "planner_day_files_test.moc"
