// Saving the memo file keeps what it should: owner, group, mode, hard links,
// a folder we may not write to, and the old bytes when a write fails. The
// cases that need another user run as uid 65534 in a forked child when the
// tests run as root, and are skipped otherwise.
#include "memo_file.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <functional>
#include <grp.h>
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
    void RequireRoot() {
        if (::geteuid() != 0) {
            GTEST_SKIP() << "needs root, to act for another user";
        }
    }
    QTemporaryDir dir_;
    QString path_;
};

TEST_F(MemoSave, KeepsOwnerGroupAndModeOfAnotherUsersFile) {
    RequireRoot();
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
    RequireRoot(); // only root may save over 444 and 000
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
    RequireRoot();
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
