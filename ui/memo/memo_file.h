// The memo file: plain text in the locale's character set with CR LF line
// breaks, no header or mark.
#pragma once

#include "tavik/errors.h"

#include <QByteArray>
#include <QString>

#include <optional>

class EFCreateError : public tavik::Error {
public:
    explicit EFCreateError(const QString& file)
        : Error("Cannot create file " + file.toStdString()) {}
};

class EFOpenError : public tavik::Error {
public:
    explicit EFOpenError(const QString& file) : Error("Cannot open file " + file.toStdString()) {}
};

class EWriteError : public tavik::Error {
public:
    EWriteError() : Error("Stream write error") {}
};

class EInvalidOperation : public tavik::Error {
public:
    using Error::Error;
};

// The most characters (UTF-16 units) the memo holds: what the editor can
// address, whose positions are ints. Loading and typing have no other limit.
inline constexpr qsizetype kMemoCapacity = 2147483647 - 1;

// A memo's text and the character set its file is in (an iconv name), so
// that a save writes it back as it was read.
struct MemoText {
    QString text;
    QByteArray encoding;
    bool operator==(const MemoText&) const = default;
};

// The character set of the user's locale, "UTF-8" for a UTF-8 or plain
// ASCII locale. New memo files are written in it.
QByteArray LocaleEncoding();

// File bytes to memo text: the text ends at the first NUL byte; CR LF, lone
// CR and lone LF each become one line break. Valid UTF-8 reads as UTF-8;
// other bytes in the locale's character set when that is not UTF-8, else as
// GB18030, the superset of the GBK code page of memos written on Chinese
// Windows. Nothing when the bytes are none of these.
std::optional<MemoText> DecodeMemoText(QByteArray bytes);

// DecodeMemoText's text, or the bytes read as UTF-8 with replacement
// characters when it has none.
QString DecodeMemo(QByteArray bytes);

// Memo text to file bytes in the encoding (UTF-8 by default), CR LF between
// lines, nothing after the last. A text the encoding cannot hold is written
// as UTF-8.
QByteArray EncodeMemo(const QString& text, const QByteArray& encoding = "UTF-8");

// The memo in `path`, or nothing when there is no regular file of that name,
// in which case an empty one is created unless something of that name
// appeared meanwhile (failures to create are silent). The file is read up to
// its first NUL byte. Raises EFOpenError when the file cannot be read or its
// bytes are in no character set the memo reads, EInvalidOperation when it
// holds more than `capacity` characters.
std::optional<MemoText> LoadMemoFile(const QString& path, qsizetype capacity);

// Replaces the file's content with the text. Atomically where that keeps the
// file as it was: the new content goes to a temporary file beside it, given
// the file's owner, group and mode, which replaces the file once completely
// written. Otherwise (other hard links, an owner or group the replacement
// cannot keep, a folder we may not write to) the file is overwritten in
// place, and a failed write puts back its previous bytes. A symbolic link is
// followed and stays; a new file gets the mode 0666 less the umask. Raises
// EFCreateError when the file cannot be created or opened for writing,
// EWriteError when the text cannot be written; the file then keeps its
// previous content.
void SaveMemoFile(const QString& path, const QString& text, const QByteArray& encoding = "UTF-8");
