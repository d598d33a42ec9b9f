// A file's whole content saved without changing what else the file is: a
// regular file keeps its owner, group, mode and hard links, and a device or
// a pipe stays one and is written to. The memo and the planner's tables and
// charts save through this.
#pragma once

#include "tavik/errors.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

class FileSaveError : public tavik::Error {
public:
    enum class Step : std::uint8_t {
        Open,  // the file could not be created or opened for writing
        Write, // the bytes could not all be written, flushed or closed
    };
    FileSaveError(Step step, int code, const QString& path);

    Step step() const { return step_; }
    int code() const { return code_; } // the system's errno
    const QString& path() const { return path_; }

private:
    Step step_;
    int code_;
    QString path_;
};

// Replaces the content of the file at path with bytes. A regular file with
// one link is replaced atomically where that keeps it as it was: the bytes
// go to a temporary file beside it, given its owner, group and mode, which
// is renamed over it once completely written. Otherwise (other hard links,
// an owner or group the replacement cannot keep, a folder we may not write
// to) it is overwritten in place, and a failed write puts back its previous
// bytes. Anything else of that name (a device, a pipe) is opened and written
// to as it is, never replaced; a pipe nobody reads fails to open rather than
// wait. A symbolic link is followed and stays; a new file gets the mode 0666
// less the umask. Raises FileSaveError; a regular file then keeps its
// previous content.
void SaveFile(const QString& path, const QByteArray& bytes);
