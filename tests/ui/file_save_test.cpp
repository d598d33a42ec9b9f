// The save every window uses writes a device or a pipe where it is, never
// replacing it, keeps a hard link, and reports every failed write. Each case
// runs as the test's user and, when that is root, again as uid 65534 in a
// forked child.
#include "file_save.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <functional>
#include <grp.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

QByteArray Path(const QString& path) {
    return QFile::encodeName(path);
}

QByteArray Bytes(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<unreadable>");
}

struct stat Stat(const QString& path) {
    struct stat st {};
    ::stat(Path(path).constData(), &st);
    return st;
}

// Runs body as this user, or in a forked child as uid and gid 65534; true
// when every check in it held. A save that would wait for ever is killed.
bool RunAs(bool nobody, const std::function<bool()>& body) {
    if (!nobody) {
        ::alarm(60);
        const bool ok = body();
        ::alarm(0);
        return ok;
    }
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::alarm(60);
        const bool ok = ::setgroups(0, nullptr) == 0 && ::setgid(kNobody) == 0 &&
                        ::setuid(kNobody) == 0 && body();
        ::_exit(ok ? 0 : 1);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The step and errno of a failed save; Write and 0 when it succeeded.
std::pair<FileSaveError::Step, int> Failure(const QString& path, const QByteArray& bytes) {
    try {
        SaveFile(path, bytes);
    } catch (const FileSaveError& e) {
        return {e.step(), e.code()};
    }
    return {FileSaveError::Step::Write, 0};
}

class FileSave : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        if (GetParam() && ::geteuid() != 0) {
            GTEST_SKIP() << "needs root, to act for uid 65534";
        }
        ASSERT_TRUE(dir_.isValid());
        // A folder everyone may enter, so that the child can use it.
        ::chmod(Path(dir_.path()).constData(), 0777);
    }
    // A character device of the kernel's memory driver (1, minor) in the
    // test's folder, writable by everyone; false when mknod is not allowed.
    bool device(const QString& path, unsigned minor) {
        return ::mknod(Path(path).constData(), S_IFCHR | 0666, makedev(1, minor)) == 0 &&
               ::chmod(Path(path).constData(), 0666) == 0;
    }
    bool nobody() const { return GetParam(); }
    QTemporaryDir dir_;
};

// A made null device and full device stay character devices; the null one
// takes the bytes, the full one says it has no space. The system's
// /dev/full is tried only once the made one has stayed a device.
TEST_P(FileSave, ADeviceIsWrittenWhereItIs) {
    const QString null = dir_.filePath(QStringLiteral("null"));
    const QString full = dir_.filePath(QStringLiteral("full"));
    if (!device(null, 3) || !device(full, 7)) {
        GTEST_SKIP() << "mknod is not permitted here";
    }
    const dev_t was = Stat(null).st_rdev;
    const auto noSpace = [](const QString& path) {
        return Failure(path, "a,b\n1,2\n") == std::pair{FileSaveError::Step::Write, ENOSPC};
    };
    EXPECT_TRUE(
        RunAs(nobody(), [&] { return Failure(null, "a,b\n1,2\n").second == 0 && noSpace(full); }));
    for (const QString& path : {null, full}) {
        EXPECT_TRUE(S_ISCHR(Stat(path).st_mode)) << path.toStdString();
    }
    EXPECT_EQ(Stat(null).st_rdev, was);
    EXPECT_EQ(Stat(null).st_size, 0);
    ASSERT_TRUE(S_ISCHR(Stat(full).st_mode));
    const QString system = QStringLiteral("/dev/full");
    EXPECT_TRUE(RunAs(nobody(), [&] { return noSpace(system); }));
    EXPECT_TRUE(S_ISCHR(Stat(system).st_mode));
}

// A pipe gets the bytes in order, more than its buffer holds, read as they
// come; one nobody reads is refused at once rather than waited on.
TEST_P(FileSave, APipeIsWrittenWhereItIs) {
    const QString fifo = dir_.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(Path(fifo).constData(), 0666), 0);
    ::chmod(Path(fifo).constData(), 0666);
    QByteArray bytes;
    for (int i = 0; bytes.size() < (1 << 20); ++i) {
        bytes += QByteArray::number(i) + ",row\n";
    }
    EXPECT_TRUE(RunAs(nobody(), [&] {
        const auto unread = Failure(fifo, bytes);
        if (unread.first != FileSaveError::Step::Open || unread.second != ENXIO) {
            return false;
        }
        // The reader opens first, without waiting, then reads to the end;
        // a poll bounds each wait.
        const int reader = ::open(Path(fifo).constData(), O_RDONLY | O_NONBLOCK);
        QByteArray got;
        std::thread reading([&] {
            char buffer[65536];
            for (pollfd p{reader, POLLIN, 0}; ::poll(&p, 1, 30000) > 0; p.revents = 0) {
                const ssize_t n = ::read(reader, buffer, sizeof buffer);
                if (n <= 0) {
                    break; // the writer closed
                }
                got.append(buffer, n);
            }
        });
        const auto saved = Failure(fifo, bytes);
        reading.join();
        ::close(reader);
        return reader >= 0 && saved.second == 0 && got == bytes;
    }));
    EXPECT_TRUE(S_ISFIFO(Stat(fifo).st_mode));
}

// Both names of a hard-linked file show the new bytes, still one file.
TEST_P(FileSave, AHardLinkKeepsBothNames) {
    const QString path = dir_.filePath(QStringLiteral("plan.csv"));
    const QString other = dir_.filePath(QStringLiteral("link.csv"));
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write("old,longer\n") == 11);
    }
    ASSERT_EQ(::link(Path(path).constData(), Path(other).constData()), 0);
    ASSERT_EQ(::chown(Path(path).constData(), nobody() ? kNobody : ::geteuid(),
                      nobody() ? kNobody : ::getegid()),
              0);
    EXPECT_TRUE(RunAs(nobody(), [&] { return Failure(path, "new\n").second == 0; }));
    EXPECT_EQ(Bytes(path), "new\n");
    EXPECT_EQ(Bytes(other), "new\n");
    EXPECT_EQ(Stat(path).st_nlink, 2u);
    EXPECT_EQ(Stat(path).st_ino, Stat(other).st_ino);
}

// What cannot be opened is said as such: a folder, a name under a file.
TEST_P(FileSave, WhatCannotBeOpenedIsSaid) {
    const QString file = dir_.filePath(QStringLiteral("file"));
    {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    EXPECT_TRUE(RunAs(nobody(), [&] {
        const auto folder = Failure(dir_.path(), "x");
        const auto under = Failure(file + QStringLiteral("/plan.csv"), "x");
        return folder == std::pair{FileSaveError::Step::Open, EISDIR} &&
               under == std::pair{FileSaveError::Step::Open, ENOTDIR};
    }));
}

INSTANTIATE_TEST_SUITE_P(Users, FileSave, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) {
                             return info.param ? "AsNobody" : "AsItself";
                         });

} // namespace
