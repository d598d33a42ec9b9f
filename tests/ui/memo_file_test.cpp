// Saving the memo file keeps what it should: owner, group, mode, hard links,
// a folder we may not write to, and the old bytes when a write fails. The
// cases that need another user run as uid 65534 in a forked child when the
// tests run as root, and are skipped otherwise.
#include "memo_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <clocale>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <grp.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

void Write(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

struct stat Stat(const QString& path) {
    struct stat st {};
    EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    return st;
}

// Runs body in a forked child as uid and gid 65534; its exit status is 0
// when every check in it held.
int AsNobody(const std::function<bool()>& body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::signal(SIGXFSZ, SIG_IGN);
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                        ::setuid(kNobody) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

class MemoSave : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        // A folder everyone may enter, so that the children can use it.
        ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
        path_ = dir_.filePath(QStringLiteral("memo.txt"));
    }
    // GTEST_SKIP returns from the function it is in only, so each test skips
    // itself: from a helper, the test would go on and fail.
    static bool IsRoot() { return ::geteuid() == 0; }
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(MemoSave, KeepsOwnerGroupAndModeOfAnotherUsersFile) {
    if (!IsRoot()) {
        GTEST_SKIP() << "needs root, to act for another user";
    }
    Write(path_, "old");
    ASSERT_EQ(::chown(QFile::encodeName(path_).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), 0640), 0);
    SaveMemoFile(path_, QStringLiteral("new"));
    const struct stat st = Stat(path_);
    EXPECT_EQ(st.st_uid, kNobody);
    EXPECT_EQ(st.st_gid, kNobody);
    EXPECT_EQ(st.st_mode & 07777, 0640u);
    EXPECT_EQ(Bytes(path_), "new");
}

TEST_F(MemoSave, KeepsAReadOnlyModeAsItIs) {
    if (!IsRoot()) { // only root may save over 444 and 000
        GTEST_SKIP() << "needs root, to act for another user";
    }
    for (mode_t mode : {0444, 0000}) {
        Write(path_, "old");
        ASSERT_EQ(::chmod(QFile::encodeName(path_).constData(), mode), 0);
        SaveMemoFile(path_, QStringLiteral("new"));
        EXPECT_EQ(Stat(path_).st_mode & 07777, mode);
        ::chmod(QFile::encodeName(path_).constData(), 0600);
        EXPECT_EQ(Bytes(path_), "new");
        QFile::remove(path_);
    }
}

TEST_F(MemoSave, AHardLinkSeesTheNewText) {
    Write(path_, "old");
    const QString other = dir_.filePath(QStringLiteral("link.txt"));
    ASSERT_EQ(::link(QFile::encodeName(path_).constData(), QFile::encodeName(other).constData()),
              0);
    SaveMemoFile(path_, QStringLiteral("new"));
    EXPECT_EQ(Bytes(other), "new");
    EXPECT_EQ(Stat(path_).st_ino, Stat(other).st_ino);
}

TEST_F(MemoSave, ASymbolicLinkStaysALink) {
    const QString real = dir_.filePath(QStringLiteral("real.txt"));
    Write(real, "old");
    ASSERT_TRUE(QFile::link(real, path_));
    SaveMemoFile(path_, QStringLiteral("new"));
    EXPECT_TRUE(QFileInfo(path_).isSymLink());
    EXPECT_EQ(Bytes(real), "new");
}

TEST_F(MemoSave, ANewFileGetsTheUsualMode) {
    const mode_t previous = ::umask(022);
    SaveMemoFile(path_, QStringLiteral("new"));
    ::umask(previous);
    EXPECT_EQ(Stat(path_).st_mode & 07777, 0644u);
}

TEST_F(MemoSave, AsAnotherUserKeepsTheGroupAndWritesInAFolderItCannotWrite) {
    if (!IsRoot()) {
        GTEST_SKIP() << "needs root, to act for another user";
    }
    Write(path_, "old");
    const QByteArray file = QFile::encodeName(path_);
    ASSERT_EQ(::chown(file.constData(), kNobody, 100), 0); // nobody:users
    ASSERT_EQ(::chmod(file.constData(), 0664), 0);
    ASSERT_EQ(::chown(QFile::encodeName(dir_.path()).constData(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(dir_.path()).constData(), 0555), 0);
    const int status = AsNobody([&] {
        try {
            SaveMemoFile(path_, QStringLiteral("new"));
        } catch (...) {
            return false;
        }
        struct stat st {};
        return ::stat(file.constData(), &st) == 0 && st.st_gid == 100 && Bytes(path_) == "new";
    });
    ::chmod(QFile::encodeName(dir_.path()).constData(), 0777);
    EXPECT_EQ(status, 0);
}

// Temporary files a crashed save left behind go at the next save; one a live
// save holds, and names that are not ours, stay.
TEST_F(MemoSave, RemovesOnlyStaleTemporaryFiles) {
    Write(path_, "old");
    const QString stale = path_ + QStringLiteral(".Ab3xYz");
    const QString live = path_ + QStringLiteral(".Q1w2E3");
    const QString notes = path_ + QStringLiteral(".notes");
    const QString longer = path_ + QStringLiteral(".Ab3xYz7");
    for (const QString& name : {stale, live, notes, longer}) {
        Write(name, "temporary");
    }
    QFile held(live);
    ASSERT_TRUE(held.open(QIODevice::ReadOnly));
    ASSERT_EQ(::flock(held.handle(), LOCK_EX), 0);
    SaveMemoFile(path_, QStringLiteral("new"));
    EXPECT_FALSE(QFile::exists(stale));
    EXPECT_TRUE(QFile::exists(live));
    EXPECT_TRUE(QFile::exists(notes));
    EXPECT_TRUE(QFile::exists(longer));
    EXPECT_EQ(Bytes(path_), "new");
}

// A write the file-size limit stops fails as EWriteError and leaves the
// old text, whether the save replaces the file or writes in place.
TEST_F(MemoSave, AFailedWriteKeepsTheOldText) {
    const QByteArray old(100, 'o');
    for (bool linked : {false, true}) {
        Write(path_, old);
        const QString other = dir_.filePath(QStringLiteral("link.txt"));
        QFile::remove(other);
        if (linked) {
            ASSERT_EQ(
                ::link(QFile::encodeName(path_).constData(), QFile::encodeName(other).constData()),
                0);
        }
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::signal(SIGXFSZ, SIG_IGN);
            const struct rlimit limit { 2000, 2000 };
            ::setrlimit(RLIMIT_FSIZE, &limit);
            try {
                SaveMemoFile(path_, QString(5000, QLatin1Char('n')));
            } catch (const EWriteError&) {
                ::_exit(0);
            } catch (...) {
            }
            ::_exit(1);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "linked " << linked;
        EXPECT_EQ(Bytes(path_), old) << "linked " << linked;
        EXPECT_EQ(QDir(dir_.path()).entryList(QDir::Files).size(), linked ? 2 : 1)
            << "no temporary file left";
    }
}

} // namespace

namespace {

class MemoLoad : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir_.isValid());
        path_ = dir_.filePath(QStringLiteral("memo.txt"));
    }
    // Loads, saves unedited in the encoding read, and gives the new bytes.
    QByteArray RoundTrip(const QByteArray& bytes) {
        Write(path_, bytes);
        const auto memo = LoadMemoFile(path_, kMemoCapacity);
        EXPECT_TRUE(memo.has_value());
        SaveMemoFile(path_, memo->text, memo->encoding);
        return Bytes(path_);
    }
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(MemoLoad, TheTextEndsAtTheFirstNulBeforeAnySizeCheck) {
    Write(path_, QByteArray("short memo\0", 11) + QByteArray(300000, 'x'));
    const auto memo = LoadMemoFile(path_, 100);
    ASSERT_TRUE(memo.has_value());
    EXPECT_EQ(memo->text, QStringLiteral("short memo"));
    Write(path_, QByteArray(500, 'x'));
    EXPECT_THROW(LoadMemoFile(path_, 100), EInvalidOperation);
}

TEST_F(MemoLoad, AMemoOverTheOldLimitOpensAndSavesBackByteForByte) {
    // 5 MB of lines, CR LF as the memo writes them.
    QByteArray bytes;
    while (bytes.size() < 5'000'000) {
        bytes += "话务量 traffic 0.02 Erl per user, 500 users\r\n";
    }
    bytes += "end";
    EXPECT_EQ(RoundTrip(bytes), bytes);
    EXPECT_EQ(RoundTrip(QByteArray(70000, 'a')), QByteArray(70000, 'a'));
}

TEST_F(MemoLoad, EachFileKeepsItsOwnEncoding) {
    const struct {
        const char* name;
        QByteArray bytes;
        QByteArray saved; // the same but for CR LF line breaks
        const char* encoding;
    } cases[] = {
        {"utf-8", "\xe5\xa4\x87\xe5\xbf\x98 memo", "\xe5\xa4\x87\xe5\xbf\x98 memo", "UTF-8"},
        // UTF-8 with one stray Latin-1 byte: not UTF-8, so read as GB18030,
        // and written back as it came
        {"mixed",
         QByteArray::fromHex("e5a487e5bf98e5a487e5bf98206e61ef76650ae5a487e5bf98e5a487e5bf98"),
         QByteArray::fromHex("e5a487e5bf98e5a487e5bf98206e61ef76650d0ae5a487e5bf98e5a487e5bf98"),
         "GB18030"},
        // GBK from Chinese Windows: "备忘录"
        {"gbk", QByteArray::fromHex("b1b8cdfcc2bc"), QByteArray::fromHex("b1b8cdfcc2bc"),
         "GB18030"},
    };
    for (const auto& c : cases) {
        Write(path_, c.bytes);
        const auto memo = LoadMemoFile(path_, kMemoCapacity);
        ASSERT_TRUE(memo.has_value()) << c.name;
        EXPECT_EQ(memo->encoding, QByteArray(c.encoding)) << c.name;
        EXPECT_EQ(RoundTrip(c.bytes), c.saved) << c.name;
    }
    Write(path_, QByteArray::fromHex("b1b8"));
    EXPECT_EQ(LoadMemoFile(path_, kMemoCapacity)->text, QStringLiteral("备"));
}

TEST_F(MemoLoad, BytesInNoKnownEncodingAreNotRead) {
    Write(path_, QByteArray::fromHex("ff81"));
    EXPECT_THROW(LoadMemoFile(path_, kMemoCapacity), EFOpenError);
}

// Runs body in a forked child under a locale built for it with localedef
// (Debian compiles none but C.UTF-8); 77 when it cannot be built.
int InLocale(const QString& name, const QString& source, const QString& charmap,
             const std::function<bool()>& body) {
    QTemporaryDir locales;
    QProcess::execute(QStringLiteral("localedef"),
                      {QStringLiteral("-c"), QStringLiteral("-i"), source, QStringLiteral("-f"),
                       charmap, locales.filePath(name)});
    if (!QFileInfo(locales.filePath(name)).isDir()) {
        return 77;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::setenv("LOCPATH", QFile::encodeName(locales.path()).constData(), 1);
        if (!std::setlocale(LC_ALL, name.toLatin1().constData())) {
            ::_exit(77);
        }
        ::_exit(body() ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

bool Check(bool held, const char* what) {
    if (!held) {
        std::fprintf(stderr, "failed: %s\n", what);
    }
    return held;
}

TEST_F(MemoLoad, TheLocaleEncodingReadsWhatIsNotUtf8AndWritesNewMemos) {
    const QString path = path_;
    const QString fresh = dir_.filePath(QStringLiteral("new.txt"));
    // Under a GB18030 locale a GBK memo ("备忘录") stays GBK and a new memo
    // is written in GB18030; UTF-8 is still read as UTF-8.
    const int gb = InLocale(
        QStringLiteral("zh_CN.GB18030"), QStringLiteral("zh_CN"), QStringLiteral("GB18030"), [&] {
            bool ok = Check(LocaleEncoding() == "GB18030", "the locale's encoding is GB18030");
            Write(path, QByteArray::fromHex("b1b8cdfcc2bc"));
            const auto gbk = LoadMemoFile(path, kMemoCapacity);
            ok &= Check(gbk && gbk->text == QStringLiteral("备忘录") && gbk->encoding == "GB18030",
                        "GBK reads as GB18030");
            SaveMemoFile(path, gbk ? gbk->text : QString(), gbk ? gbk->encoding : "");
            ok &= Check(Bytes(path) == QByteArray::fromHex("b1b8cdfcc2bc"),
                        "GBK saves back as it was");
            SaveMemoFile(fresh, QStringLiteral("备忘"), LocaleEncoding());
            ok &= Check(Bytes(fresh) == QByteArray::fromHex("b1b8cdfc"), "a new memo is GB18030");
            Write(path, "\xe5\xa4\x87");
            const auto utf8 = LoadMemoFile(path, kMemoCapacity);
            ok &= Check(utf8 && utf8->encoding == "UTF-8", "UTF-8 reads as UTF-8");
            return ok;
        });
    if (gb == 77) {
        GTEST_SKIP() << "localedef cannot build zh_CN.GB18030 (the locales package)";
    }
    EXPECT_EQ(gb, 0);
    // A Latin-1 locale reads a Latin-1 memo as Latin-1, not as GB18030.
    const int latin = InLocale(
        QStringLiteral("de_DE.ISO-8859-1"), QStringLiteral("de_DE"), QStringLiteral("ISO-8859-1"),
        [&] {
            Write(path, "na\xefve\r\n");
            const auto memo = LoadMemoFile(path, kMemoCapacity);
            const bool ok = Check(memo && memo->text == QStringLiteral("na\u00efve\n") &&
                                      memo->encoding == "ISO-8859-1",
                                  "Latin-1 reads as Latin-1");
            SaveMemoFile(path, memo ? memo->text : QString(), memo ? memo->encoding : "");
            return ok && Check(Bytes(path) == "na\xefve\r\n", "Latin-1 saves back as it was");
        });
    EXPECT_EQ(latin, 0);
}

TEST_F(MemoLoad, TextAnEncodingCannotHoldIsSavedAsUtf8) {
    // Latin-1 has no 备.
    EXPECT_EQ(EncodeMemo(QStringLiteral("备"), "ISO-8859-1"), QByteArray("\xe5\xa4\x87"));
    EXPECT_EQ(EncodeMemo(QStringLiteral("é"), "ISO-8859-1"), QByteArray("\xe9"));
}

} // namespace
