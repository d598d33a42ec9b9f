// The memo file itself, with a small capacity so that inputs reach past it:
// what loads within the capacity is the read form of the bytes, and saves
// and loads back unchanged; only a memo over the capacity is refused.
#include "check.h"

#include "memo_file.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <cstdint>
#include <optional>
#include <utility>

namespace {

void CheckFile(const QByteArray& bytes) {
    const QString text = DecodeMemo(bytes);
    constexpr qsizetype kCapacity = 64; // small, so that inputs reach past it
    static const QTemporaryDir dir = [] {
        // In memory where there is room: a save syncs the file to its disk.
        QTemporaryDir shm(QStringLiteral("/dev/shm/tavik-fuzz-XXXXXX"));
        return shm.isValid() ? std::move(shm) : QTemporaryDir();
    }();
    const QString path = dir.filePath(QStringLiteral("memo.txt"));
    QFile file(path);
    FUZZ_CHECK(file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
                   file.write(bytes) == bytes.size(),
               "cannot write the memo file");
    file.close();
    // Only the bytes before the first NUL count.
    const qsizetype nul = bytes.indexOf('\0');
    const qsizetype used = nul >= 0 ? nul : bytes.size();
    const bool tooLong = text.size() > kCapacity || used > 4 * kCapacity;
    const bool readable = DecodeMemoText(bytes).has_value();
    try {
        const std::optional<MemoText> loaded = LoadMemoFile(path, kCapacity);
        FUZZ_CHECK(loaded && loaded->text == text, "the file reads unlike its bytes");
        FUZZ_CHECK(!tooLong, "a memo over the capacity loaded");
        SaveMemoFile(path, loaded->text, loaded->encoding);
        FUZZ_CHECK(LoadMemoFile(path, kCapacity) == loaded, "a saved memo reads back changed");
        // Saved in the encoding it was read in: the same bytes, but for
        // what follows a NUL and the line breaks, which are CR LF.
        QFile saved(path);
        FUZZ_CHECK(saved.open(QIODevice::ReadOnly), "cannot read the saved file");
        QByteArray original = bytes.left(used);
        original.replace("\r\n", "\n").replace('\r', '\n').replace("\n", "\r\n");
        FUZZ_CHECK(saved.readAll() == original || loaded->encoding != "UTF-8",
                   "an unedited UTF-8 memo saved back differently");
    } catch (const EInvalidOperation&) {
        FUZZ_CHECK(tooLong, "a memo within the capacity was refused");
    } catch (const EFOpenError&) {
        FUZZ_CHECK(!readable, "a readable memo was refused");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
