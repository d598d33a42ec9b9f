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
    const bool tooLong = text.size() > kCapacity || bytes.size() > 4 * kCapacity;
    try {
        const std::optional<QString> loaded = LoadMemoFile(path, kCapacity);
        FUZZ_CHECK(loaded && *loaded == text, "the file reads unlike its bytes");
        FUZZ_CHECK(!tooLong, "a memo over the capacity loaded");
        SaveMemoFile(path, *loaded);
        FUZZ_CHECK(LoadMemoFile(path, kCapacity) == loaded, "a saved memo reads back changed");
    } catch (const EInvalidOperation&) {
        FUZZ_CHECK(tooLong, "a memo within the capacity was refused");
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    CheckFile(QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size)));
    return 0;
}
