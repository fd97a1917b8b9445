// SPDX-License-Identifier: MIT
// The bare Qt yardstick as a program: the program's windows in plain Qt and a
// 200 ms tick updating the same labels and lamps, until it is closed or
// killed. Measured from outside like the program (bench/process_figures).
#include "bare_panels.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    pelmora::bench::BarePanels panels;
    panels.show();
    QElapsedTimer running;
    running.start();
    QTimer tick;
    QObject::connect(&tick, &QTimer::timeout, [&] { panels.tick(static_cast<double>(running.elapsed())); });
    tick.start(200);
    return QApplication::exec();
}
