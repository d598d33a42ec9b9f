// The memo file's read form: any bytes give a text, ending at the first
// NUL, with each CR LF, lone CR and lone LF as one line break and no CR
// left; and a text once read is saved and read back unchanged, so a memo
// survives any number of OK presses.
#include "check.h"

#include "memo_file.h"

#include <QByteArray>
#include <QString>

#include <cstdint>

namespace {

// Line breaks of the bytes before the first NUL.
qsizetype LineBreaks(const QByteArray& bytes) {
    qsizetype count = 0;
    for (qsizetype i = 0; i < bytes.size() && bytes[i] != '\0'; ++i) {
        if (bytes[i] == '\n' ||
            (bytes[i] == '\r' && (i + 1 == bytes.size() || bytes[i + 1] != '\n'))) {
            ++count;
        }
    }
    return count;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString text = DecodeMemo(bytes);

    FUZZ_CHECK(!text.contains(QChar(u'\0')), "NUL in the text");
    FUZZ_CHECK(!text.contains(QChar(u'\r')), "CR in the text");
    FUZZ_CHECK(text.count(QChar(u'\n')) == LineBreaks(bytes), "line breaks");
    const qsizetype nul = bytes.indexOf('\0');
    if (nul >= 0) {
        FUZZ_CHECK(DecodeMemo(bytes.left(nul)) == text, "text after the NUL");
    }
    if (!bytes.contains('\0') && !bytes.contains('\r') &&
        QString::fromUtf8(bytes).toUtf8() == bytes) {
        FUZZ_CHECK(text == QString::fromUtf8(bytes), "UTF-8 text changed");
    }

    const QByteArray saved = EncodeMemo(text);
    FUZZ_CHECK(!saved.contains('\0'), "NUL in the file");
    FUZZ_CHECK(saved.count('\r') == text.count(QChar(u'\n')), "CR LF pairs");
    FUZZ_CHECK(DecodeMemo(saved) == text, "the saved text reads back changed");
    FUZZ_CHECK(EncodeMemo(DecodeMemo(saved)) == saved, "a second save differs");
    return 0;
}
