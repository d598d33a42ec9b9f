#include "file_save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

using Step = FileSaveError::Step;

FileSaveError::FileSaveError(Step step, int code, const QString& path)
    : Error(std::string(step == Step::Open ? "Cannot open " : "Cannot write ") +
            QFile::encodeName(path).toStdString()),
      step_(step), code_(code), path_(path) {}

namespace {

struct Fd {
    int fd = -1;
    explicit Fd(int opened) : fd(opened) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
    // Closes now; false with errno when the close reports a lost write.
    bool close() {
        const int was = fd;
        fd = -1;
        return ::close(was) == 0;
    }
};

// The errno of a call that failed, or EIO for a write that took no bytes.
int LastError() {
    return errno != 0 ? errno : EIO;
}

// Writes all of bytes at offset 0 of a regular file, cut to their length
// and flushed; false with errno on any failure.
bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n =
            ::pwrite(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done), done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return ::ftruncate(fd, bytes.size()) == 0 && ::fsync(fd) == 0;
}

// Writes all of bytes to a device or pipe, which has no offset to write at
// and no length to cut; false with errno on any failure.
bool WriteStream(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
        errno = 0;
        const ssize_t n =
            ::write(fd, bytes.constData() + done, static_cast<size_t>(bytes.size() - done));
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n <= 0) {
            return false;
        }
        done += n;
    }
    return true;
}

// The previous bytes of a regular file, to put back should the write fail.
bool ReadAll(int fd, QByteArray& bytes) {
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            return false;
        }
        if (n == 0) {
            return true;
        }
        bytes.append(buffer, n);
        at += n;
    }
}

void CreateNew(const QString& path, const QByteArray& target, const QByteArray& bytes) {
    Fd file{::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
    if (file.fd < 0) {
        throw FileSaveError(Step::Open, LastError(), path);
    }
    if (!WriteAll(file.fd, bytes) || !file.close()) {
        const int code = LastError();
        ::unlink(target.constData());
        throw FileSaveError(Step::Write, code, path);
    }
}

// A device or a pipe, written to where it is. Opened without waiting, so a
// pipe nobody reads is an error rather than a hang; written waiting.
void WriteSpecial(const QString& path, const QByteArray& target, const QByteArray& bytes) {
    Fd file{::open(target.constData(), O_WRONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC)};
    if (file.fd < 0) {
        throw FileSaveError(Step::Open, LastError(), path);
    }
    const int flags = ::fcntl(file.fd, F_GETFL);
    if (flags < 0 || ::fcntl(file.fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        throw FileSaveError(Step::Open, LastError(), path);
    }
    if (!WriteStream(file.fd, bytes) || !file.close()) {
        throw FileSaveError(Step::Write, LastError(), path);
    }
}

// The bytes in a temporary file beside the old one, given the old file's
// owner, group and mode, then renamed over it. False when the replacement
// could not keep all three (the caller then writes in place).
bool ReplaceKeeping(const QString& path, const QByteArray& target, const struct stat& old,
                    const QByteArray& bytes) {
    QByteArray name = target + ".XXXXXX";
    Fd temp{::mkstemp(name.data())};
    if (temp.fd < 0) {
        return false; // a folder we may not write to
    }
    // Held until the rename, so that another save can tell a live
    // temporary file from one a crash left behind.
    ::flock(temp.fd, LOCK_EX);
    const auto discard = [&] { ::unlink(name.constData()); };
    if (::fchown(temp.fd, old.st_uid, old.st_gid) != 0 ||
        ::fchmod(temp.fd, old.st_mode & 07777) != 0) {
        discard();
        return false;
    }
    if (!WriteAll(temp.fd, bytes)) {
        const int code = LastError();
        discard();
        throw FileSaveError(Step::Write, code, path);
    }
    if (::rename(name.constData(), target.constData()) != 0) {
        discard();
        return false;
    }
    return true;
}

// Overwrites a regular file where it is, for files a replacement would
// change: other links, another owner or group, a folder we may not write
// to. A failed write puts back the bytes read just before.
void OverwriteInPlace(const QString& path, const QByteArray& target, const QByteArray& bytes) {
    Fd file{::open(target.constData(), O_RDWR | O_CLOEXEC)};
    QByteArray previous;
    if (file.fd < 0 || !ReadAll(file.fd, previous)) {
        throw FileSaveError(Step::Open, LastError(), path);
    }
    if (!WriteAll(file.fd, bytes)) {
        const int code = LastError();
        WriteAll(file.fd, previous);
        throw FileSaveError(Step::Write, code, path);
    }
    if (!file.close()) {
        throw FileSaveError(Step::Write, LastError(), path);
    }
}

// Temporary files of saves that died before their rename: the target's name
// with six letters or digits, ours, regular, and locked by no live save.
// Removing one in the instant between another save's mkstemp and its lock
// only makes that save write in place.
void RemoveStaleTemporaries(const QByteArray& target) {
    const QFileInfo info(QFile::decodeName(target));
    QDir folder = info.absoluteDir();
    const QString prefix = info.fileName() + QLatin1Char('.');
    const QStringList names =
        folder.entryList({prefix + QStringLiteral("??????")}, QDir::Files | QDir::Hidden);
    for (const QString& name : names) {
        const QString suffix = name.mid(prefix.size());
        if (!std::all_of(suffix.begin(), suffix.end(),
                         [](QChar c) { return c.isLetterOrNumber() && c.unicode() < 128; })) {
            continue;
        }
        const QByteArray file = QFile::encodeName(folder.filePath(name));
        Fd fd{::open(file.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
        struct stat st {};
        if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || ::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        ::unlink(file.constData());
    }
}

} // namespace

void SaveFile(const QString& path, const QByteArray& bytes) {
    // A symbolic link stays a link: the file it names is the one saved.
    const QFileInfo info(path);
    const QByteArray target =
        QFile::encodeName(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    struct stat old {};
    if (::stat(target.constData(), &old) != 0) {
        if (errno != ENOENT) {
            throw FileSaveError(Step::Open, LastError(), path);
        }
        CreateNew(path, target, bytes);
        return;
    }
    if (!S_ISREG(old.st_mode)) {
        WriteSpecial(path, target, bytes);
        return;
    }
    // Atomic replacement where it changes nothing else about the file; in
    // place where it would cut a hard link or lose the owner or mode.
    RemoveStaleTemporaries(target);
    if (old.st_nlink == 1 && ReplaceKeeping(path, target, old, bytes)) {
        return;
    }
    OverwriteInPlace(path, target, bytes);
}
