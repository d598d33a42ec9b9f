// The planner window's cost of one input change, recompute and repaint
// included, at the sizes planners work with (offscreen).
#include "application.h"
#include "planner_chart.h"
#include "planner_window.h"

#include "tavik/extended.h"

#include <QComboBox>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

PlannerWindow* gPlanner = nullptr;

QComboBox* Box(const char* name) {
    return gPlanner->findChild<QComboBox*>(QLatin1String(name));
}

void Change(benchmark::State& state, int model, const char* field, double value) {
    Box("model")->setCurrentIndex(model);
    Box("goal")->setCurrentIndex(0);
    QLineEdit* edit = gPlanner->field(QString::fromLatin1(field));
    bool flip = false;
    for (auto _ : state) {
        // Two values in turn, so that every change recomputes.
        edit->setText(QString::number(flip ? value : value * 1.01));
        flip = !flip;
        gPlanner->repaint();
        gPlanner->findChild<PlannerChart*>()->viewport()->repaint();
    }
}

void ErlangBChannels1e5(benchmark::State& s) {
    Change(s, 0, "traffic", 1e5);
}
void RetryChannels1e5(benchmark::State& s) {
    Change(s, 1, "traffic", 1e5);
}
void ErlangCAgents1e5(benchmark::State& s) {
    Change(s, 2, "traffic", 1e5);
}
void EngsetChannels1e5(benchmark::State& s) {
    gPlanner->field(QStringLiteral("sources"))->setText(QStringLiteral("200000"));
    Change(s, 3, "traffic", 1e5);
}

BENCHMARK(ErlangBChannels1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(RetryChannels1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(ErlangCAgents1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(EngsetChannels1e5)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    tavik::InitFloatingPoint();
    TApplication app(argc, argv);
    PlannerWindow planner;
    planner.show();
    gPlanner = &planner;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
