// SPDX-License-Identifier: MIT
// The GUI's own cost of one poll tick with both panels shown: the poll of
// both virtual boards (their reply time skipped by the virtual clock), the
// status display and the paint it causes, against the same windows in plain
// Qt updating the same labels and lamps.
#include "bare_panels.h"
#include "paint_watch.h"
#include "pelmora_windows.h"
#include "qt_bench_main.h"

#include "base/clock.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>

namespace pelmora::bench {

constexpr double kTickMs = 200;
constexpr int kTenMinutesOfTicks = 3000;

// Every tick of the process, over all of Google Benchmark's runs: what
// callgrind's collected count is divided by.
long long g_pelmoraTicks = 0;
long long g_bareQtTicks = 0;

// Named and not inlined so that callgrind can collect inside them only.
[[gnu::noinline]] void pelmoraTick(PelmoraWindows& windows, VirtualClock& clock)
{
    clock.sleepMs(kTickMs - std::fmod(clock.nowMs(), kTickMs));
    windows.tick();
    QApplication::processEvents();
    ++g_pelmoraTicks;
}

[[gnu::noinline]] void bareQtTick(BarePanels& panels, double nowMs)
{
    panels.tick(nowMs);
    QApplication::processEvents();
    ++g_bareQtTicks;
}

namespace {

void reportPaints(benchmark::State& state, const PaintWatch& watch)
{
    state.counters["panel_paints_per_tick"] =
        benchmark::Counter(static_cast<double>(watch.paints()), benchmark::Counter::kAvgIterations);
}

void BM_PelmoraPollTick(benchmark::State& state)
{
    VirtualClock clock;
    PelmoraWindows windows(clock);
    windows.start();
    QApplication::processEvents(); // the start-up Refresh and first paint
    PaintWatch watch;
    for (auto _ : state)
        pelmoraTick(windows, clock);
    windows.checkQuiet();
    reportPaints(state, watch);
}
BENCHMARK(BM_PelmoraPollTick)->Unit(benchmark::kMicrosecond);

// The same tick after ten minutes of records, with the live plot hidden
// (arg 0) or shown (arg 1): what the plot adds to a tick. Ten minutes of
// ticks each run, so that the plot's axis moves on as often as it does on a
// bench (every two minutes) and callgrind counts both variants alike.
void BM_PelmoraPollTickWithHistory(benchmark::State& state)
{
    constexpr int kTicksToSettle = 10;
    VirtualClock clock;
    PelmoraWindows windows(clock);
    windows.start();
    QApplication::processEvents();
    const auto untimedTicks = [&](int count) {
        for (int i = 0; i < count; ++i) {
            clock.sleepMs(kTickMs);
            windows.tick();
            QApplication::processEvents();
        }
    };
    untimedTicks(kTenMinutesOfTicks);
    if (state.range(0) != 0)
        windows.showLivePlot();
    untimedTicks(kTicksToSettle); // the window's first paint and layout
    // The same window active either way: an inactive panel paints differently.
    windows.activateMainWindow();
    QApplication::processEvents();
    PaintWatch watch;
    for (auto _ : state)
        pelmoraTick(windows, clock);
    windows.checkQuiet();
    reportPaints(state, watch);
}
BENCHMARK(BM_PelmoraPollTickWithHistory)
    ->ArgName("plot_shown")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(kTenMinutesOfTicks)
    ->Unit(benchmark::kMicrosecond);

void BM_BareQtTick(benchmark::State& state)
{
    BarePanels panels;
    panels.show();
    QApplication::processEvents();
    PaintWatch watch;
    double nowMs = 0;
    for (auto _ : state)
        bareQtTick(panels, nowMs += kTickMs);
    reportPaints(state, watch);
}
BENCHMARK(BM_BareQtTick)->Unit(benchmark::kMicrosecond);

} // namespace

void printComparisonNote()
{
    std::printf(
        "\nBM_PelmoraPollTick is the program's tick with both panels shown; BM_BareQtTick the same windows\n"
        "in plain Qt updating the same labels and lamps. Goal: CPU of the first <= 1.5 x the second.\n"
        "Instructions per tick: bench/instructions_per_tick BUILD_DIR runs each under callgrind, collecting\n"
        "inside pelmoraTick / bareQtTick only, and divides by the ticks run:\n"
        "ticks run: pelmoraTick %lld bareQtTick %lld\n",
        g_pelmoraTicks, g_bareQtTicks);
}

} // namespace pelmora::bench
