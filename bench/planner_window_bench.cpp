// The planner window's cost of one input change, recompute and repaint
// included, at the sizes planners work with (offscreen); and of a day plan
// of 100,000 intervals, the part its window's thread does.
#include "answer_pane.h"
#include "application.h"
#include "day_table.h"
#include "planner_chart.h"
#include "planner_window.h"

#include "tavik/extended.h"
#include "tavik/planning/day_plan.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLineEdit>
#include <QTableView>

#include <memory>
#include <string>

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

// A day of rows intervals over ten queues, staffed for 80 % in 20 s.
std::shared_ptr<const tavik::planning::DayPlan> LargeDay(int rows) {
    std::string text = "queue,interval,calls,aht\n";
    for (int i = 0; i < rows; ++i) {
        text += "Q";
        text += std::to_string(i % 10);
        text += ",";
        text += std::to_string(i / 10);
        text += ",";
        text += std::to_string(20 + (i * 7919) % 200);
        text += ",180\n";
    }
    tavik::planning::DayQuestion q;
    q.answerTime = 20;
    q.serviceLevel = 0.8;
    auto plan = tavik::planning::PlanDay(text, "large.csv", q);
    return std::make_shared<const tavik::planning::DayPlan>(std::move(*plan));
}

// The window's thread's part of a new day plan: the tables' models reset,
// their columns fitted, the chart's thinned lines installed, the window laid
// out and painted (the chart twice: once as the events come, once more as
// the window is repainted). The staffing and the lines are made beforehand,
// as the background job makes them. With a target changed the chart keeps
// its series; a new file's (fresh) has them made anew.
void DayShown(benchmark::State& state, bool fresh) {
    Box("model")->setCurrentIndex(6);
    static const auto plan = LargeDay(100000);
    auto* answer = gPlanner->findChild<AnswerPane*>();
    PlannerChart* chart = answer->chart();
    const PlannerChart::DayLines lines = PlannerChart::DayLinesOf(*plan, chart->width());
    chart->showDay(lines);
    for (auto _ : state) {
        if (fresh) {
            chart->clear();
        }
        answer->day()->setPlan(plan);
        answer->dayTotals()->setPlan(plan);
        answer->fitTotals();
        chart->showDay(lines);
        QCoreApplication::processEvents();
        gPlanner->repaint();
    }
    std::size_t points = 0;
    for (const PlannerChart::DayQueue& q : lines.queues) {
        points += static_cast<std::size_t>(q.calls.size() + q.agents.size());
    }
    state.counters["points"] = static_cast<double>(points);
}

void DayRestaffed1e5(benchmark::State& s) {
    DayShown(s, false);
}
void DayOpened1e5(benchmark::State& s) {
    DayShown(s, true);
}

// Off the window's thread: the chart's lines of the same day, thinned.
void DayLines1e5(benchmark::State& state) {
    static const auto plan = LargeDay(100000);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PlannerChart::DayLinesOf(*plan, 600));
    }
}

BENCHMARK(DayRestaffed1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(DayOpened1e5)->Unit(benchmark::kMillisecond);
BENCHMARK(DayLines1e5)->Unit(benchmark::kMillisecond);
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
