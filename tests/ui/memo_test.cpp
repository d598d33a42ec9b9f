// The memo notepad and its file, and the About box.
#include "memo_file.h"
#include "ui_support.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

// The marker makes a file that cannot be opened compare unequal to an empty one, so a missing
// memo.txt never passes for an empty save.
QByteArray ReadBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// On failure QVERIFY and QCOMPARE return from this helper only: the failure is recorded but the
// calling test goes on with whatever was written.
void WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QCOMPARE(file.write(bytes), bytes.size());
}

// Lowers the soft file-size limit for the test's duration, as a full disk
// would stop a write; SIGXFSZ is ignored so that the write fails with EFBIG.
class FileSizeLimit {
public:
    // Only the soft limit is lowered and the hard one is kept, so the destructor can raise it back
    // without privilege; the old signal handler is kept for the same reason.
    explicit FileSizeLimit(rlim_t bytes) {
        getrlimit(RLIMIT_FSIZE, &saved_);
        oldHandler_ = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = saved_;
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    // Runs when the scope ends, also when a check returns early, so no later test in the process
    // writes under the lowered limit or with SIGXFSZ ignored.
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &saved_);
        std::signal(SIGXFSZ, oldHandler_);
    }

private:
    rlimit saved_{};
    void (*oldHandler_)(int) = nullptr;
};

} // namespace

// Each test runs in a new temporary folder made current and with new windows, so the relative name
// memo.txt always means a file private to that test.
class MemoTest : public QObject {
    Q_OBJECT

private:
    // Held by pointer so that cleanup can delete the folder after leaving it.
    std::unique_ptr<QTemporaryDir> dir;
    QString home;
    // Owns the forms; memo points into it and is valid only while it lives.
    std::unique_ptr<Windows> w;
    TfrmMemo* memo = nullptr;

    // A failed wait returns from this helper only. Choosing the item while the memo is already
    // open also reloads the file, as unsavedEditsAreReplaced relies on.
    void openMemo() {
        w->form->Memo1->trigger();
        QVERIFY(Windows::WaitForFocus(memo));
    }

    // To the main window and back, as a user switching windows.
    void roundTrip() {
        // Activating the memo from another window is what makes it reload the file, so each step
        // must succeed for the reload to be tested.
        QVERIFY(Windows::Activate(w->form.get()));
        QVERIFY(Windows::Activate(memo));
    }

    // Select-all makes the first insert replace the whole text. Return goes between lines, never
    // after the last, so {"first", ""} ends in one break. An empty list types nothing and leaves
    // the old text selected.
    void typeLines(const QStringList& lines) {
        memo->Memo1->setFocus();
        memo->Memo1->selectAll();
        for (qsizetype i = 0; i < lines.size(); ++i) {
            if (i > 0) {
                QTest::keyClick(memo->Memo1, Qt::Key_Return);
            }
            memo->Memo1->insertPlainText(lines[i]);
        }
    }

private slots:
    // The folder becomes current before the windows are built, and home is recorded first so
    // cleanup can return to it.
    void init() {
        home = QDir::currentPath();
        dir = std::make_unique<QTemporaryDir>();
        QVERIFY(QDir::setCurrent(dir->path()));
        w = std::make_unique<Windows>();
        memo = w->memo;
    }

    // The windows go first, then the old folder is made current again, and only then is the
    // temporary folder removed.
    void cleanup() {
        w.reset();
        QDir::setCurrent(home);
        dir.reset();
    }

    // CR LF, a lone CR and a lone LF are one break each, but LF then CR counts as two; the bytes
    // after a NUL are dropped.
    void readForm_data() {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("CR LF") << QByteArray("a\r\nb") << "a\nb";
        QTest::newRow("LF") << QByteArray("a\nb\n") << "a\nb\n";
        QTest::newRow("lone CR") << QByteArray("a\rb") << "a\nb";
        QTest::newRow("LF CR is two breaks") << QByteArray("a\n\rb") << "a\n\nb";
        QTest::newRow("trailing break") << QByteArray("a\r\n") << "a\n";
        QTest::newRow("NUL ends the text") << QByteArray("ab\0cd", 5) << "ab";
        QTest::newRow("UTF-8") << QByteArray("备忘录\r\n") << QStringLiteral("备忘录\n");
        // "备忘录" in the GBK code page of Chinese Windows.
        QTest::newRow("GBK") << QByteArray("\xb1\xb8\xcd\xfc\xc2\xbc\r\nok")
                             << QStringLiteral("备忘录\nok");
        QTest::newRow("empty") << QByteArray() << "";
    }

    void readForm() {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(DecodeMemo(bytes), text);
    }

    // With no file the memo opens empty, focused, and leaves an empty file behind.
    void firstRunCreatesAnEmptyFile() {
        QVERIFY(!QFile::exists("memo.txt"));
        openMemo();
        QVERIFY(QFile::exists("memo.txt"));
        QCOMPARE(ReadBytes("memo.txt"), QByteArray());
        QCOMPARE(memo->Memo1->toPlainText(), QString());
        QCOMPARE(memo->focusWidget(), memo->Memo1);
        QCOMPARE(memo->windowTitle(), QStringLiteral("Memo"));
    }

    // Lines are joined by CR LF with nothing after the last one, so a final empty line yields a
    // trailing break.
    void okWritesCrLfBetweenLines_data() {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("bytes");
        QTest::newRow("two lines")
            << QStringList{"first", "second"} << QByteArray("first\r\nsecond");
        QTest::newRow("break at the end") << QStringList{"first", ""} << QByteArray("first\r\n");
        QTest::newRow("empty") << QStringList{} << QByteArray();
        QTest::newRow("chinese") << QStringList{"忙时"} << QByteArray("忙时");
    }

    void okWritesCrLfBetweenLines() {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, bytes);
        // The old text is there so that the empty row shows the save truncates rather than leaving
        // bytes behind.
        WriteBytes("memo.txt", "old text");
        openMemo();
        typeLines(lines);
        // typeLines left "old text" selected; Delete removes it so the memo really is empty.
        if (lines.isEmpty()) {
            QTest::keyClick(memo->Memo1, Qt::Key_Delete);
        }
        QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
        QCOMPARE(ReadBytes("memo.txt"), bytes);
        // OK saves and then hides the window.
        QVERIFY(!memo->isVisible());
    }

    void unixLineEndsLoadAndSaveAsCrLf() {
        WriteBytes("memo.txt", "one\ntwo");
        openMemo();
        // Two blocks show that a bare LF was read as a line break.
        QCOMPARE(memo->Memo1->blockCount(), 2);
        QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
        QCOMPARE(ReadBytes("memo.txt"), QByteArray("one\r\ntwo"));
    }

    void unsavedEditsAreReplaced() {
        WriteBytes("memo.txt", "saved");
        openMemo();
        QCOMPARE(memo->Memo1->toPlainText(), QStringLiteral("saved"));
        typeLines({"unsaved"});
        roundTrip();
        QCOMPARE(memo->Memo1->toPlainText(), QStringLiteral("saved"));

        // Choosing the memo item again, with the window open, also reloads.
        typeLines({"unsaved again"});
        openMemo();
        QCOMPARE(memo->Memo1->toPlainText(), QStringLiteral("saved"));

        // The close box hides without saving; reopening shows the file.
        typeLines({"closed"});
        memo->close();
        QVERIFY(!memo->isVisible());
        QCOMPARE(ReadBytes("memo.txt"), QByteArray("saved"));
        openMemo();
        QCOMPARE(memo->Memo1->toPlainText(), QStringLiteral("saved"));
    }

    // Positions 1 to 5 in "abc\ndef" select "bc\nd" across the break; the reload of identical text
    // must leave both anchor and position as they were.
    void sameTextKeepsCaretAndSelection() {
        WriteBytes("memo.txt", "abc\r\ndef");
        openMemo();
        QTextCursor cursor = memo->Memo1->textCursor();
        cursor.setPosition(1);
        cursor.setPosition(5, QTextCursor::KeepAnchor);
        memo->Memo1->setTextCursor(cursor);
        roundTrip();
        QCOMPARE(memo->Memo1->textCursor().anchor(), 1);
        QCOMPARE(memo->Memo1->textCursor().position(), 5);
    }

    // Coming back from a message box is no activation from another window.
    void messageBoxDoesNotReload() {
        BoxWatcher boxes;
        WriteBytes("memo.txt", "on disk");
        openMemo();
        typeLines({"kept"});
        TApplication::instance()->showError(QStringLiteral("Something failed"));
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QVERIFY(Windows::Activate(memo));
        QCOMPARE(memo->Memo1->toPlainText(), QStringLiteral("kept"));
    }

    // The folder in place of the file makes the save fail with a box; the window stays open with
    // the typed text so nothing is lost.
    void saveIntoADirectoryFails() {
        BoxWatcher boxes;
        openMemo();
        typeLines({"kept"});
        QFile::remove("memo.txt");
        QVERIFY(QDir().mkdir("memo.txt"));
        QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("Cannot create file memo.txt."));
        QCOMPARE(boxes.boxes.first().name, QStringLiteral("errorBox"));
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->Memo1->toPlainText(), QStringLiteral("kept"));
    }

    // A directory named memo.txt counts as missing and is left alone.
    void directoryNamedMemo() {
        BoxWatcher boxes;
        QVERIFY(QDir().mkdir("memo.txt"));
        openMemo();
        QCOMPARE(memo->Memo1->toPlainText(), QString());
        QVERIFY(QFileInfo("memo.txt").isDir());
        QVERIFY(boxes.boxes.isEmpty());
    }

    // A pipe of that name neither blocks the load nor is replaced by a save.
    void pipeNamedMemo() {
        BoxWatcher boxes;
        QVERIFY(mkfifo("memo.txt", 0600) == 0);
        openMemo();
        typeLines({"x"});
        QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("Cannot create file memo.txt."));
        struct stat info {};
        QCOMPARE(stat("memo.txt", &info), 0);
        QVERIFY(S_ISFIFO(info.st_mode));
    }

    // With limit 0 not one byte fits; with 4096 and 100000 characters the first part of the write
    // succeeds before it fails.
    void fullDiskKeepsThePreviousContent_data() {
        QTest::addColumn<int>("limit");
        QTest::addColumn<int>("size");
        QTest::newRow("nothing fits") << 0 << 5000;
        QTest::newRow("part fits") << 4096 << 100000;
    }

    void fullDiskKeepsThePreviousContent() {
        QFETCH(int, limit);
        QFETCH(int, size);
        BoxWatcher boxes;
        WriteBytes("memo.txt", "precious");
        // Group read is set so that the final comparison notices if a new file with default
        // permissions replaced the old one.
        QVERIFY(QFile::setPermissions("memo.txt",
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup));
        const QFile::Permissions permissions = QFile::permissions("memo.txt");
        openMemo();
        memo->Memo1->setPlainText(QString(size, QLatin1Char('n')));
        {
            // The limit holds only for the click; the error box is awaited after it is lifted.
            FileSizeLimit full(static_cast<rlim_t>(limit));
            QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
        }
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("Stream write error."));
        QCOMPARE(ReadBytes("memo.txt"), QByteArray("precious"));
        QVERIFY(memo->isVisible());
        // Hidden entries are listed too, so any temporary file left by the failed save makes the
        // list longer than one.
        QCOMPARE(QDir().entryList(QDir::Files | QDir::Hidden), QStringList{"memo.txt"});

        // Space again: the save goes through and keeps the permissions.
        QVERIFY(Windows::Activate(memo));
        memo->Memo1->setPlainText(QStringLiteral("new"));
        QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
        QCOMPARE(ReadBytes("memo.txt"), QByteArray("new"));
        QCOMPARE(QFile::permissions("memo.txt"), permissions);
    }

    // A file that could not be read is replaced only when the user says so;
    // No, the default, keeps it.
    void okAsksBeforeReplacingWhatCouldNotBeRead() {
        // With a capacity of 10 the 50-byte file cannot load, which raises the first box.
        memo->Memo1->setCapacity(10);
        BoxWatcher boxes;
        WriteBytes("memo.txt", QByteArray(50, 'a'));
        openMemo();
        QTRY_COMPARE(boxes.boxes.size(), 1); // over the capacity
        QVERIFY(Windows::Activate(memo));
        memo->Memo1->setPlainText(QStringLiteral("typed"));
        QTest::mouseClick(memo->BitBtn1, Qt::LeftButton);
        QTRY_COMPARE(boxes.boxes.size(), 2);
        QCOMPARE(boxes.boxes.at(1).name, QStringLiteral("replaceBox"));
        QCOMPARE(boxes.boxes.at(1).text, QString::fromUtf8(kReplaceUnreadableText));
        // Declining the replacement keeps the unread bytes on disk and the typed text in the
        // window.
        QCOMPARE(ReadBytes("memo.txt"), QByteArray(50, 'a'));
        QVERIFY(memo->isVisible());
        QCOMPARE(memo->Memo1->toPlainText(), QStringLiteral("typed"));
    }

    // At a capacity the tests can reach: over it the memo refuses to load,
    // and typing stops there.
    void capacity() {
        // This local constant hides the kMemoCapacity from memo_file.h within this function.
        constexpr qsizetype kMemoCapacity = 65535;
        memo->Memo1->setCapacity(kMemoCapacity);
        BoxWatcher boxes;
        // 65536 bytes, one over, is refused and leaves the memo empty.
        WriteBytes("memo.txt", QByteArray(kMemoCapacity + 1, 'a'));
        openMemo();
        QTRY_COMPARE(boxes.boxes.size(), 1);
        QCOMPARE(boxes.boxes.first().text, QStringLiteral("Text exceeds memo capacity."));
        QCOMPARE(memo->Memo1->toPlainText(), QString());

        // Typing stops at the capacity too.
        WriteBytes("memo.txt", QByteArray(kMemoCapacity - 1, 'a'));
        // Switching away and back reloads the 65534-byte file.
        QVERIFY(Windows::Activate(w->form.get()));
        QVERIFY(Windows::Activate(memo));
        QCOMPARE(memo->Memo1->toPlainText().size(), kMemoCapacity - 1);
        memo->Memo1->moveCursor(QTextCursor::End);
        QTest::keyClicks(memo->Memo1, QStringLiteral("xyz"));
        // 65534 plus "xyz" stops at 65535: only the x is accepted, so the text ends in "ax".
        QCOMPARE(memo->Memo1->toPlainText().size(), kMemoCapacity);
        QVERIFY(memo->Memo1->toPlainText().endsWith(QLatin1String("ax")));
    }

    // Modal; Enter and the OK button close it, Escape does not.
    void aboutBox() {
        TAboutBox* about = w->about;
        QCOMPARE(about->windowTitle(), QStringLiteral("About"));
        QCOMPARE(about->ProductName->text(), QStringLiteral("Product Name:Tavik"));
        QCOMPARE(about->Version->text(), QStringLiteral("Version 0.9"));
        QCOMPARE(about->Comments->text(), QStringLiteral("Comments 测试版"));
        bool modal = false;
        bool openAfterEscape = false;
        // The About action blocks in the dialog's modal loop, so the checks must run from this
        // timer inside that loop.
        QTimer::singleShot(50, about, [&] {
            modal = QApplication::activeModalWidget() == about;
            QTest::keyClick(about, Qt::Key_Escape);
            openAfterEscape = about->isVisible();
            // Return goes to the focus widget, which accepts the dialog.
            QTest::keyClick(about->focusWidget(), Qt::Key_Return);
        });
        w->form->About1->trigger();
        QVERIFY(modal);
        QVERIFY(openAfterEscape);
        QVERIFY(!about->isVisible());
        // Accepted shows that Return closed it through OK, not through rejection.
        QCOMPARE(about->result(), int(QDialog::Accepted));
    }
};

int main(int argc, char** argv) {
    return RunWindowTests<MemoTest>(argc, argv);
}

#include "memo_test.moc"
