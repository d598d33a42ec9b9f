#include "memo_file.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStringDecoder>

#include <iconv.h>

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

void SaveMemoFile(const QString& path, const QString& text) {
    // Writing through a link to a device would replace the device with a
    // plain file; only regular files are replaced.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw EFCreateError(path);
    }
    QSaveFile file(path);
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        throw EFCreateError(path);
    }
    const QByteArray bytes = EncodeMemo(text);
    // QSaveFile takes short writes and failed flushes silently, so both are
    // checked before anything is committed.
    if (file.write(bytes) != bytes.size() || !file.flush() ||
        file.error() != QFileDevice::NoError) {
        file.cancelWriting();
        throw EWriteError();
    }
    if (!file.commit()) {
        if (file.error() == QFileDevice::RenameError) {
            throw EFCreateError(path);
        }
        throw EWriteError();
    }
}
