// The planner's saves and the plans they save: a device, a pipe and a hard
// link written where they are; the Excel CSV's byte-order mark; the save
// dialog's suffix, folder and filters; an old plan greyed and not saved
// while a new file computes; the window closed mid-staffing.
#include "day_table.h"
#include "planner_chart.h"
#include "save_dialog.h"
#include "ui_support.h"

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

const char kSmall[] = "queue,interval,calls,aht\n"
                      "A,09:00,100,180\n"
                      "A,09:30,0,180\n"
                      "B,09:00,50,240\n"
                      "B,09:30,80,240\n";

// The small day as erlangb agents --intervals --answer-time 20
// --service-level 0.8 --shrinkage 0.3 --csv writes it.
const QByteArray kCsv =
    "interval,queue,calls,hold,traffic,fractional,agents,scheduled,FTE hours,service level,"
    "ASA (s),occupancy,true service level,true P(wait),true ASA (s),true occupancy,"
    "queue at end\n"
    "09:00,A,100,180,10.0000,13.0372,14,20,10.00,0.88835,7.84,0.714286,"
    "0.923608,0.123867,5.10,0.639869,0.43\n"
    "09:30,A,0,180,0.0000,0.0000,0,0,0.00,1,0.00,0,0,1,-,-,10.42\n"
    "09:00,B,50,240,6.6667,9.3904,10,15,7.50,0.86776,12.57,0.666667,"
    "0.917473,0.112584,7.20,0.573687,0.33\n"
    "09:30,B,80,240,10.6667,13.9346,14,20,10.00,0.807089,18.34,0.761905,"
    "0.860387,0.191997,11.90,0.719905,0.75\n"
    "\n"
    "totals,calls,FTE hours,peak agents,peak interval,service level,ASA (s),"
    "true service level,true ASA (s),intervals below target\n"
    "A,100,10.00,14,09:00,0.88835,7.84,0.923608,5.10,0\n"
    "B,130,17.50,14,09:30,0.830424,16.12,0.882343,10.09,0\n"
    "all queues,230,27.50,24,09:00,0.855609,12.52,0.900285,7.92,0\n";

// A day long enough to show its progress, staffed in a second or more.
QByteArray LargeDay() {
    QByteArray text = "interval,calls,aht\n";
    for (int i = 0; i < 20000; ++i) {
        text += QByteArray::number(i) + ',' + QByteArray::number(50 + i % 100) + ",180\n";
    }
    return text;
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct stat Stat(const QString& path) {
    struct stat st {};
    ::stat(QFile::encodeName(path).constData(), &st);
    return st;
}

} // namespace

class PlannerDayFilesTest : public QObject {
    Q_OBJECT

    std::unique_ptr<Windows> w;
    PlannerProbe p;
    QTemporaryDir dir_;

    QString write(const QString& name, const QByteArray& text) {
        const QString path = dir_.filePath(name);
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            return {};
        }
        return path;
    }

    void dayPage() {
        w = std::make_unique<Windows>();
        p = w->planner;
        p.modelBox()->setCurrentIndex(6);
    }

    void open(const QByteArray& text, const QString& name = QStringLiteral("day.csv")) {
        dayPage();
        QVERIFY(p->openDay(write(name, text)));
        settle();
    }

    void settle() { QTRY_VERIFY_WITH_TIMEOUT(!p->busy(), 120000); }

    // TAVIK_SHOTS names a folder for a picture of the widget, to be looked at.
    static void shoot(QWidget* widget, const QString& name) {
        if (const QString shots = qEnvironmentVariable("TAVIK_SHOTS"); !shots.isEmpty()) {
            widget->grab().save(shots + QLatin1Char('/') + name);
        }
    }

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

    void cleanup() { w.reset(); }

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

    void suffixOfTheFilter_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QString>("saved");
        QTest::newRow("bare, CSV") << "/d/plan"
                                   << "CSV 文件 (*.csv)"
                                   << "/d/plan.csv";
        QTest::newRow("bare, Excel") << "/d/plan"
                                     << "CSV（Excel，带 BOM 的 UTF-8） (*.csv)"
                                     << "/d/plan.csv";
        QTest::newRow("bare, PNG") << "/d/chart"
                                   << "PNG 图像 (*.png)"
                                   << "/d/chart.png";
        QTest::newRow("bare, SVG") << "/d/chart"
                                   << "SVG image (*.svg)"
                                   << "/d/chart.svg";
        QTest::newRow("own suffix kept") << "/d/plan.txt"
                                         << "CSV 文件 (*.csv)"
                                         << "/d/plan.txt";
        QTest::newRow("ending in a dot") << "/d/plan."
                                         << "CSV 文件 (*.csv)"
                                         << "/d/plan.csv";
        QTest::newRow("dot in the folder") << "/d.v2/plan"
                                           << "PNG 图像 (*.png)"
                                           << "/d.v2/plan.png";
        QTest::newRow("all files") << "/d/plan"
                                   << "所有文件 (*)"
                                   << "/d/plan";
        QTest::newRow("cancelled") << ""
                                   << "CSV 文件 (*.csv)"
                                   << "";
    }
    void suffixOfTheFilter() {
        QFETCH(QString, name);
        QFETCH(QString, filter);
        QFETCH(QString, saved);
        QCOMPARE(WithFilterSuffix(name, filter), saved);
    }

    void startFolder_data() {
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QString>("folder"); // under the test's folder; "." the working one
        QTest::newRow("the opened file's") << "in/day.csv"
                                           << "out/plan.csv"
                                           << "in";
        QTest::newRow("else the last save's") << ""
                                              << "out/plan.csv"
                                              << "out";
        QTest::newRow("a folder since removed") << "gone/day.csv"
                                                << "out/plan.csv"
                                                << "out";
        QTest::newRow("else the working one") << ""
                                              << ""
                                              << ".";
    }
    void startFolder() {
        QFETCH(QString, opened);
        QFETCH(QString, last);
        QFETCH(QString, folder);
        QDir(dir_.path()).mkpath(QStringLiteral("in"));
        QDir(dir_.path()).mkpath(QStringLiteral("out"));
        const auto under = [&](const QString& name) {
            return name.isEmpty() ? name : dir_.filePath(name);
        };
        QCOMPARE(SaveFolder(under(opened), under(last)),
                 folder == "." ? QDir::currentPath() : dir_.filePath(folder));
    }

    // The dialog starts beside the day's file, offers Excel's CSV and every
    // file, and gives a bare name the chosen type's suffix.
    void theDialogAsAUserMeetsIt_data() {
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<QByteArray>("starts");
        QTest::newRow("CSV") << "csvButton" << 0 << "plain"
                             << "plain.csv" << kCsv.left(9);
        QTest::newRow("Excel") << "csvButton" << 1 << "excel"
                               << "excel.csv" << QByteArray("\xEF\xBB\xBF") + kCsv.left(9);
        QTest::newRow("all files") << "csvButton" << 2 << "bare"
                                   << "bare" << kCsv.left(9);
        QTest::newRow("PNG") << "imageButton" << 0 << "chart"
                             << "chart.png" << QByteArray("\x89PNG");
        QTest::newRow("SVG") << "imageButton" << 1 << "chart"
                             << "chart.svg" << QByteArray("<?xml");
    }
    void theDialogAsAUserMeetsIt() {
        QFETCH(QString, button);
        QFETCH(int, filter);
        QFETCH(QString, name);
        QFETCH(QString, saved);
        QFETCH(QByteArray, starts);
        QDir(dir_.path()).mkpath(QStringLiteral("days"));
        open(kSmall, QStringLiteral("days/day.csv"));
        // No file of either name from an earlier row, whose "replace?" would wait.
        for (const QString& file : {name, saved}) {
            QFile::remove(dir_.filePath(QStringLiteral("days/") + file));
        }
        QStringList filters;
        QString folder;
        QTimer answer;
        answer.setInterval(5);
        connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                answer.stop();
                shoot(dialog, QStringLiteral("save-dialog.png"));
                filters = dialog->nameFilters();
                folder = dialog->directory().absolutePath();
                // The type chosen by the keyboard, as a user would.
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                for (int i = 0; types && i < filter; ++i) {
                    QTest::keyClick(types, Qt::Key_Down);
                }
                dialog->selectFile(name);
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        answer.start();
        p->findChild<QPushButton*>(button)->click();
        QCOMPARE(folder, dir_.filePath(QStringLiteral("days")));
        QCOMPARE(filters.size(), 3);
        QCOMPARE(filters.last(), QStringLiteral("所有文件 (*)"));
        if (button == "csvButton") {
            QCOMPARE(filters.at(1), QStringLiteral("CSV（Excel，带 BOM 的 UTF-8） (*.csv)"));
        }
        const QString path = dir_.filePath(QStringLiteral("days/") + saved);
        QVERIFY2(Bytes(path).startsWith(starts), qPrintable(path));
        QFile::remove(path);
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
