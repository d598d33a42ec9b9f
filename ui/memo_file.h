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

// The most characters (UTF-16 units) the memo holds: some thirty pages. Even
// as one unbroken paragraph, the editor then rewraps it on every keystroke in
// about 10 ms.
inline constexpr qsizetype kMemoCapacity = 65535;

// File bytes to memo text: the text ends at the first NUL byte; CR LF, lone
// CR and lone LF each become one line break. Bytes that are not valid UTF-8
// (the locale's character set) are read as GB18030, the superset of the GBK
// code page of memos written on Chinese Windows.
QString DecodeMemo(QByteArray bytes);

// Memo text to file bytes: UTF-8, CR LF between lines, nothing after the last.
QByteArray EncodeMemo(const QString& text);

// The memo in `path`, or nothing when there is no regular file of that name,
// in which case an empty one is created unless something of that name
// appeared meanwhile (failures to create are silent). Raises EFOpenError when
// the file cannot be read, EInvalidOperation when it holds more than
// `capacity` characters.
std::optional<QString> LoadMemoFile(const QString& path, qsizetype capacity);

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
void SaveMemoFile(const QString& path, const QString& text);
