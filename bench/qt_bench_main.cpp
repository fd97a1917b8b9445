// SPDX-License-Identifier: MIT
// main() of the benchmarks that need Qt: an application on the offscreen
// platform unless another is asked for, Google Benchmark's run, then the
// benchmark's note on how to read its figures against bare Qt.
#include "qt_bench_main.h"

#include <QApplication>

#include <benchmark/benchmark.h>

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    pelmora::bench::printComparisonNote();
    return 0;
}
