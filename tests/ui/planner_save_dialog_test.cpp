// The planner's save dialog: a bare name given the chosen type's suffix, the
// folder it starts in, and the dialog as a user meets it, beside the day's
// file with Excel's CSV and every file offered.
#include "planner_day_support.h"
#include "save_dialog.h"

#include <QDir>
#include <QFileDialog>
#include <QTimer>

// Tests the save dialog in two ways. WithFilterSuffix and SaveFolder are called directly from data
// rows. Then the real QFileDialog is driven through the planner's CSV and image buttons. dir_,
// open, shoot, p and closeWindows come from PlannerDayFixture. The dialog is modal, so the click
// blocks until it closes, and a timer polling for the active modal widget answers it from inside
// that loop. After the dialog closes, the saved file's first bytes show which type and suffix were
// used.
class PlannerSaveDialogTest : public QObject, PlannerDayFixture {
    Q_OBJECT

private slots:
    // Stops the run before any row makes folders or files under a temporary directory that failed
    // to be created.
    void initTestCase() { QVERIFY(dir_.isValid()); }

    // Closes the fixture's windows after each row so a planner from one row never answers the
    // next.
    void cleanup() { closeWindows(); }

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
        // A name that already has its own suffix keeps it, whatever the filter.
        QTest::newRow("own suffix kept") << "/d/plan.txt"
                                         << "CSV 文件 (*.csv)"
                                         << "/d/plan.txt";
        // A trailing dot counts as no suffix: "plan." becomes "plan.csv", not "plan..csv".
        QTest::newRow("ending in a dot") << "/d/plan."
                                         << "CSV 文件 (*.csv)"
                                         << "/d/plan.csv";
        // Only the file name is looked at, so the dot in "d.v2" is not taken as a suffix.
        QTest::newRow("dot in the folder") << "/d.v2/plan"
                                           << "PNG 图像 (*.png)"
                                           << "/d.v2/plan.png";
        // A filter of (*) has no suffix to give, so the name stays bare.
        QTest::newRow("all files") << "/d/plan"
                                   << "所有文件 (*)"
                                   << "/d/plan";
        // An empty name, as from a cancelled dialog, stays empty.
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
        // The opened file's folder comes first. Without one, the last save's folder is used. If
        // the opened file's folder is missing, the last save's is used. With neither, the working
        // directory is used.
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
        // "in" and "out" exist for every row, but "gone" is never made, so that row's opened file
        // points to a missing folder.
        QDir(dir_.path()).mkpath(QStringLiteral("in"));
        QDir(dir_.path()).mkpath(QStringLiteral("out"));
        // Empty names stay empty rather than becoming dir_ itself, so SaveFolder sees "no file".
        const auto under = [&](const QString& name) {
            return name.isEmpty() ? name : dir_.filePath(name);
        };
        QCOMPARE(SaveFolder(under(opened), under(last)),
                 folder == "." ? QDir::currentPath() : dir_.filePath(folder));
    }

    // The dialog starts beside the day's file, offers Excel's CSV and every
    // file, and gives a bare name the chosen type's suffix.
    void theDialogAsAUserMeetsIt_data() {
        // Each row gives the button, how many Down keys move the type box, the typed name, the
        // file expected, and its first bytes. The Excel row expects the UTF-8 byte order mark
        // before the CSV.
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
        // The day is opened from "days", so the dialog should start there.
        open(kSmall, QStringLiteral("days/day.csv"));
        // No file of either name from an earlier row, whose "replace?" would wait.
        for (const QString& file : {name, saved}) {
            QFile::remove(dir_.filePath(QStringLiteral("days/") + file));
        }
        QStringList filters;
        QString folder;
        // The timer fires every 5 ms inside the dialog's own event loop and acts once a visible
        // QFileDialog is the active modal widget.
        QTimer answer;
        answer.setInterval(5);
        connect(&answer, &QTimer::timeout, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog && dialog->isVisible()) {
                // Stopped first, so ticks while keys are sent do not answer the dialog twice.
                answer.stop();
                shoot(dialog, QStringLiteral("save-dialog.png"));
                filters = dialog->nameFilters();
                // The offered filters and the start folder are recorded before anything in the
                // dialog is changed.
                folder = dialog->directory().absolutePath();
                // The type chosen by the keyboard, as a user would.
                auto* types = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
                // If the dialog has no combo of that name, types is null, no key is sent, and the
                // first filter stays chosen.
                for (int i = 0; types && i < filter; ++i) {
                    QTest::keyClick(types, Qt::Key_Down);
                }
                dialog->selectFile(name);
                // Accepting stands for pressing Save, so the planner's own save path names and
                // writes the file.
                QMetaObject::invokeMethod(dialog, "accept");
            }
        });
        answer.start();
        // click returns only after the dialog has closed and the file has been written.
        p->findChild<QPushButton*>(button)->click();
        QCOMPARE(folder, dir_.filePath(QStringLiteral("days")));
        // Every button offers three filters, with all files last. The CSV button's middle one is
        // Excel's CSV.
        QCOMPARE(filters.size(), 3);
        QCOMPARE(filters.last(), QStringLiteral("所有文件 (*)"));
        if (button == "csvButton") {
            QCOMPARE(filters.at(1), QStringLiteral("CSV（Excel，带 BOM 的 UTF-8） (*.csv)"));
        }
        const QString path = dir_.filePath(QStringLiteral("days/") + saved);
        // The first bytes show both the suffix and the format actually written. The file is then
        // removed so the next row meets no "replace?" question.
        QVERIFY2(Bytes(path).startsWith(starts), qPrintable(path));
        QFile::remove(path);
    }
};

// Runs this test class through RunWindowTests and returns its result.
int main(int argc, char** argv) {
    return RunWindowTests<PlannerSaveDialogTest>(argc, argv);
}

#include "planner_save_dialog_test.moc"
