#include "memo_file.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include <memory>

namespace {

// bytes from one character set to another through the C library, which has
// GB18030 and the locale's sets whatever Qt was built with; nothing when a
// byte or a character does not convert.
std::optional<QByteArray> Convert(const QByteArray& bytes, const char* from, const char* to) {
    iconv_t cd = iconv_open(to, from);
    if (cd == reinterpret_cast<iconv_t>(-1)) {
        return std::nullopt;
    }
    const std::unique_ptr<void, int (*)(iconv_t)> closer(cd, iconv_close);
    QByteArray out(bytes.size() * 4 + 16, Qt::Uninitialized);
    char* in = const_cast<char*>(bytes.data());
    size_t inLeft = static_cast<size_t>(bytes.size());
    char* at = out.data();
    size_t outLeft = static_cast<size_t>(out.size());
    if (iconv(cd, &in, &inLeft, &at, &outLeft) == static_cast<size_t>(-1) ||
        iconv(cd, nullptr, nullptr, &at, &outLeft) == static_cast<size_t>(-1)) {
        return std::nullopt;
    }
    out.truncate(out.size() - static_cast<qsizetype>(outLeft));
    return out;
}

QString Lines(QString text) {
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

} // namespace

QByteArray LocaleEncoding() {
    const QByteArray set = nl_langinfo(CODESET);
    if (set.isEmpty() || set == "UTF-8" || set == "ANSI_X3.4-1968" || set == "ASCII") {
        return "UTF-8";
    }
    return set;
}

std::optional<MemoText> DecodeMemoText(QByteArray bytes) {
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        bytes.truncate(nul);
    }
    QStringDecoder utf8(QStringConverter::Utf8, QStringConverter::Flag::Stateless);
    const QString text = utf8.decode(bytes);
    if (!utf8.hasError()) {
        return MemoText{Lines(text), "UTF-8"};
    }
    const QByteArray locale = LocaleEncoding();
    const QByteArray set = locale == "UTF-8" ? QByteArray("GB18030") : locale;
    if (const auto decoded = Convert(bytes, set.constData(), "UTF-8")) {
        return MemoText{Lines(QString::fromUtf8(*decoded)), set};
    }
    return std::nullopt;
}

QString DecodeMemo(QByteArray bytes) {
    const auto decoded = DecodeMemoText(bytes);
    if (decoded) {
        return decoded->text;
    }
    const qsizetype nul = bytes.indexOf('\0');
    return Lines(QString::fromUtf8(nul >= 0 ? bytes.left(nul) : bytes));
}

QByteArray EncodeMemo(const QString& text, const QByteArray& encoding) {
    QString windows = text;
    windows.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    const QByteArray utf8 = windows.toUtf8();
    if (encoding.isEmpty() || encoding == "UTF-8") {
        return utf8;
    }
    return Convert(utf8, "UTF-8", encoding.constData()).value_or(utf8);
}

std::optional<MemoText> LoadMemoFile(const QString& path, qsizetype capacity) {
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
    // The text ends at the first NUL, so only the bytes before it count:
    // read up to it, refusing once more bytes than the capacity could take
    // (no character takes more than four) have come without one.
    QByteArray bytes;
    for (;;) {
        const QByteArray chunk = file.read(1 << 20);
        if (file.error() != QFileDevice::NoError) {
            throw EFOpenError(path);
        }
        const qsizetype nul = chunk.indexOf('\0');
        bytes += nul >= 0 ? chunk.left(nul) : chunk;
        if (bytes.size() > capacity * 4) {
            throw EInvalidOperation("Text exceeds memo capacity");
        }
        if (nul >= 0 || chunk.isEmpty()) {
            break;
        }
    }
    const std::optional<MemoText> memo = DecodeMemoText(bytes);
    if (!memo) {
        throw EFOpenError(path);
    }
    if (memo->text.size() > capacity) {
        throw EInvalidOperation("Text exceeds memo capacity");
    }
    return memo;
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
        const QByteArray path = QFile::encodeName(folder.filePath(name));
        Fd fd{::open(path.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK)};
        struct stat st {};
        if (fd.fd < 0 || ::fstat(fd.fd, &st) != 0 || !S_ISREG(st.st_mode) ||
            st.st_uid != ::geteuid() || ::flock(fd.fd, LOCK_EX | LOCK_NB) != 0) {
            continue;
        }
        ::unlink(path.constData());
    }
}

} // namespace

void SaveMemoFile(const QString& path, const QString& text, const QByteArray& encoding) {
    // Writing through a link to a device would replace the device with a
    // plain file; only regular files are replaced.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw EFCreateError(path);
    }
    const QByteArray bytes = EncodeMemo(text, encoding);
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
    RemoveStaleTemporaries(target);
    if (old.st_nlink == 1 && ReplaceKeeping(target, old, bytes)) {
        return;
    }
    OverwriteInPlace(path, target, bytes);
}
