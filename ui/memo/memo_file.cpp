#include "memo_file.h"

#include "file_save.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <iconv.h>
#include <langinfo.h>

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

void SaveMemoFile(const QString& path, const QString& text, const QByteArray& encoding) {
    // The memo is a regular file: a device or pipe of its name (read as
    // missing) is never written to.
    const QFileInfo info(path);
    if (info.exists() && !info.isFile()) {
        throw EFCreateError(path);
    }
    try {
        SaveFile(path, EncodeMemo(text, encoding));
    } catch (const FileSaveError& e) {
        if (e.step() == FileSaveError::Step::Open) {
            throw EFCreateError(path);
        }
        throw EWriteError();
    }
}
