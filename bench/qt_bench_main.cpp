// SPDX-License-Identifier: MIT
// main() of the benchmarks that need Qt: an application on the offscreen
// platform with a full HD screen unless another platform is asked for, Google Benchmark's run, then the
// benchmark's note on how to read its figures against bare Qt.
#include "qt_bench_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>

namespace {

// The offscreen platform's own screen is 800 x 600, on which the panels
// scroll and their readouts are never painted: a full HD screen shows them
// whole, as on a bench.
void useFullHdOffscreenScreen()
{
    const std::filesystem::path config = std::filesystem::temp_directory_path() / "pelmora-bench-screen.json";
    std::ofstream(config) << R"({ "screens": [ { "name": "bench", "x": 0, "y": 0, "width": 1920, )"
                             R"("height": 1080, "dpi": 96, "dpr": 1 } ] })";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + config.string().c_str());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        useFullHdOffscreenScreen();
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pelmora::bench::printComparisonNote();
    return 0;
}
