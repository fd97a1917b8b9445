// SPDX-License-Identifier: MIT
// Start-up to the first paint of the last panel, in the process: the main
// window's start-up on virtual boards that take their real time to answer
// (the steady clock), until both panels have been painted, against the same
// windows in plain Qt.
#include "bare_panels.h"
#include "paint_watch.h"
#include "pelmora_windows.h"
#include "qt_bench_main.h"

#include "base/clock.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

namespace pelmora::bench {
namespace {

// Runs the event loop until every panel has been painted once.
void untilPainted(const PaintWatch& watch)
{
    while (!watch.allPainted())
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 10);
}

// Times, each iteration, from before `show` makes and shows the windows until
// every panel has been painted; `after` runs untimed with what `show` made.
template <class Show, class After> void timeFirstPaint(benchmark::State& state, Show show, After after)
{
    for (auto _ : state) {
        QElapsedTimer started;
        started.start();
        PaintWatch watch;
        auto shown = show();
        untilPainted(watch);
        state.SetIterationTime(static_cast<double>(started.nsecsElapsed()) / 1e9);
        after(*shown);
    }
}

void BM_PelmoraFirstPaint(benchmark::State& state)
{
    SteadyClock clock;
    timeFirstPaint(
        state,
        [&clock] {
            auto windows = std::make_unique<PelmoraWindows>(clock);
            windows->start();
            return windows;
        },
        [](const PelmoraWindows& windows) { windows.checkQuiet(); });
}
BENCHMARK(BM_PelmoraFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

void BM_BareQtFirstPaint(benchmark::State& state)
{
    timeFirstPaint(
        state,
        [] {
            auto panels = std::make_unique<BarePanels>();
            panels->show();
            return panels;
        },
        [](const BarePanels&) {});
}
BENCHMARK(BM_BareQtFirstPaint)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(5);

} // namespace

void printComparisonNote()
{
    std::puts(
        "\nBM_PelmoraFirstPaint: from the main window's start-up until both panels have been painted once;\n"
        "BM_BareQtFirstPaint: the same windows in plain Qt, built and shown. Goal: the first <= 1.3 x\n"
        "the second. For the whole process under a virtual display, with steady CPU and peak RSS:\n"
        "xvfb-run -a bench/process_figures BUILD_DIR");
}

} // namespace pelmora::bench
