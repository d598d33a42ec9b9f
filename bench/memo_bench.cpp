// Opening and saving a 5 MB memo the way the window does it: read, decode
// and show it; take the text back and write it safely (offscreen).
#include "Memo.h"
#include "application.h"

#include "tavik/extended.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

TfrmMemo* gMemo = nullptr;

// About 5 MB of CR LF lines, Chinese and ASCII mixed, as a long-kept memo.
QByteArray FiveMegabytes() {
    const QByteArray line =
        QStringLiteral("话务量 0.02 Erl/用户，500 用户，呼损 1% → 17 信道\r\n").toUtf8();
    QByteArray bytes;
    while (bytes.size() < 5'000'000) {
        bytes += line;
    }
    return bytes;
}

void OpenFiveMegabytes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        gMemo->Memo1->clear();
        state.ResumeTiming();
        gMemo->FormActivate();
        gMemo->repaint();
    }
}

void SaveFiveMegabytes(benchmark::State& state) {
    for (auto _ : state) {
        state.PauseTiming();
        gMemo->show();
        state.ResumeTiming();
        gMemo->BitBtn1Click();
    }
}

BENCHMARK(OpenFiveMegabytes)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveFiveMegabytes)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tavik::InitFloatingPoint();
    TApplication app(argc, argv);
    QTemporaryDir dir;
    if (!dir.isValid() || !QDir::setCurrent(dir.path())) {
        return 1;
    }
    QFile file(TfrmMemo::fileName());
    const QByteArray bytes = FiveMegabytes();
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size()) {
        return 1;
    }
    file.close();
    TfrmMemo memo;
    memo.show();
    gMemo = &memo;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
