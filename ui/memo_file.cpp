#include "memo_file.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <iconv.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include <memory>

namespace {

// GB18030 through the C library, which has it whatever Qt was built with.
std::optional<QString> FromGb18030(const QByteArray& bytes) {
    iconv_t cd = iconv_open("UTF-8", "GB18030");
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    QByteArray out(bytes.size() * 2 + 4, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* to = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    if (iconv(cd, &in, &inLeft, &to, &outLeft) == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return QString::fromUtf8(out);
}

} // namespace

QString DecodeMemo(QByteArray bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    QString text = utf8.decode(bytes);
    if (utf8.hasError()) {
        text = FromGb18030(bytes).value_or(QString::fromUtf8(bytes));
    }
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

QByteArray EncodeMemo(const QString& text) {
    QString windows = text;
    windows.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    return windows.toUtf8();
}

std::optional<QString> LoadMemoFile(const QString& path, qsizetype capacity) {
    const QFileInfo info(path);
    if (!info.isFile()) {
        // Missing (a directory, device or pipe of that name counts as missing,
        // so nothing here can block): create it empty, never replacing.
        QFile file(path);
        if (!info.exists() && file.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            file.close();
        }
        return std::nullopt;
    }
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        throw EFOpenError(path);
    }
    // No character takes more than four bytes, so a larger file cannot fit;
    // it is refused before reading it whole.
    if (file.size() > capacity * 4) {
        throw EInvalidOperation("Text exceeds memo capacity");
    }
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        throw EFOpenError(path);
    }
    QString text = DecodeMemo(bytes);
    if (text.size() > capacity) {
        throw EInvalidOperation("Text exceeds memo capacity");
    }
    return text;
}

namespace {

// Writes all of bytes at offset 0 of fd; false with errno on any failure.
bool WriteAll(int fd, const QByteArray& bytes) {
    qsizetype done = 0;
    while (done < bytes.size()) {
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

QByteArray ReadAll(int fd) {
    QByteArray bytes;
    char buffer[65536];
    for (off_t at = 0;;) {
        const ssize_t n = ::pread(fd, buffer, sizeof buffer, at);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        if (n < 0) {
            throw EFOpenError(QString());
        }
        if (n == 0) {
            return bytes;
        }
        bytes.append(buffer, n);
        at += n;
    }
}

struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) {
            ::close(fd);
        }
    }
};

// The new content in a temporary file beside the old one, given the old
// file's owner, group and mode, then renamed over it. False when the
// replacement could not keep all three (the caller then writes in place);
// EWriteError when the new text could not be written.
bool ReplaceKeeping(const QByteArray& target, const struct stat& old, const QByteArray& bytes) {
    QByteArray name = target + ".XXXXXX";
    Fd temp{::mkstemp(name.data())};
    if (temp.fd < 0) {
        return false; // a folder we may not write to
    }
    const auto discard = [&] { ::unlink(name.constData()); };
    if (::fchown(temp.fd, old.st_uid, old.st_gid) != 0 ||
        ::fchmod(temp.fd, old.st_mode & 07777) != 0) {
        discard();
        return false;
    }
    if (!WriteAll(temp.fd, bytes)) {
        discard();
        throw EWriteError();
    }
    if (::rename(name.constData(), target.constData()) != 0) {
        discard();
        return false;
    }
    return true;
}

// Overwrites the file where it is, for files a replacement would change:
// other links, another owner or group, a folder we may not write to. A
// failed write puts back the bytes read just before.
void OverwriteInPlace(const QString& path, const QByteArray& target, const QByteArray& bytes) {
    Fd file{::open(target.constData(), O_RDWR | O_CLOEXEC)};
    if (file.fd < 0) {
        throw EFCreateError(path);
    }
    QByteArray previous;
    try {
        previous = ReadAll(file.fd);
    } catch (const EFOpenError&) {
        throw EFCreateError(path);
    }
    if (!WriteAll(file.fd, bytes)) {
        WriteAll(file.fd, previous);
        throw EWriteError();
    }
}

} // namespace

void SaveMemoFile(const QString& path, const QString& text) {
    // Writing through a link to a device would replace the device with a
    // plain file; only regular files are replaced.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw EFCreateError(path);
    }
    const QByteArray bytes = EncodeMemo(text);
    // A symbolic link stays a link: the file it names is the one saved.
    const QByteArray target =
        QFile::encodeName(info.exists() ? info.canonicalFilePath() : info.absoluteFilePath());
    struct stat old {};
    if (::stat(target.constData(), &old) != 0) {
        // A new file, with the usual mode (0666 less the umask).
        Fd file{::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666)};
        if (file.fd < 0) {
            throw EFCreateError(path);
        }
        if (!WriteAll(file.fd, bytes)) {
            ::unlink(target.constData());
            throw EWriteError();
        }
        return;
    }
    // Atomic replacement where it changes nothing else about the file;
    // in place where it would cut a hard link or lose the owner or mode.
    if (old.st_nlink == 1 && ReplaceKeeping(target, old, bytes)) {
        return;
    }
    OverwriteInPlace(path, target, bytes);
}
