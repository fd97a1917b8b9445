// SPDX-License-Identifier: MIT
// How long the window's event loop is held while the program carries out
// what a user asks, on virtual boards that take their real reply times and
// pauses (the steady clock): a Sync channel change, Set Normal Op. Constants
// and a profile load on the receiver panel. A 1 ms timer beats in the event
// loop; the longest gap between two beats while the action runs is how long
// the window could not answer (repaint, another window, a screen reader).
//
//   event_loop_hold [RUNS]
#include "pelmora_windows.h"

#include "app/pelmora_dlg.h"
#include "base/clock.h"
#include "panel/panel_ids.h"
#include "rx/rx_ctrl_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace pelmora::bench {
namespace {

// The longest gap between two beats of a 1 ms timer while `action` runs,
// started from the event loop as a click would be.
double longestHoldMs(const std::function<void()>& action)
{
    QElapsedTimer sinceBeat;
    qint64 longestNs = 0;
    QTimer beat;
    beat.setTimerType(Qt::PreciseTimer);
    beat.setInterval(1);
    QObject::connect(&beat, &QTimer::timeout, [&] {
        longestNs = std::max(longestNs, sinceBeat.nsecsElapsed());
        sinceBeat.restart();
    });
    beat.start();
    sinceBeat.start();
    bool done = false;
    QTimer::singleShot(0, [&] {
        action();
        done = true;
    });
    QElapsedTimer after;
    while (!done || !after.isValid() || after.elapsed() < 20) {
        if (done && !after.isValid())
            after.start();
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return static_cast<double>(longestNs) / 1e6;
}

struct Action {
    const char* name;
    std::function<void(RxCtrlDlg&, int run)> run;
};

void chooseChannel(RxCtrlDlg& panel, int index)
{
    auto* list = panel.control<QComboBox>(panel_id::kSynthFreqList);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

} // namespace
} // namespace pelmora::bench

int main(int argc, char** argv)
{
    using namespace pelmora;
    using namespace pelmora::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;

    SteadyClock clock;
    PelmoraWindows windows(clock);
    windows.start();
    longestHoldMs([] {}); // the start-up Refresh and first paint
    RxCtrlDlg& rx = *windows.dialog().m_pRxCtrlDlg;
    rx.control<QAbstractButton>(panel_id::kSync)->click(); // Sync on, both panels on one channel

    const std::vector<Action> actions{
        {"Sync channel change",
         [](RxCtrlDlg& panel, int run) { chooseChannel(panel, run % 2 == 0 ? 1 : 2); }},
        {"Set Normal Op. Constants",
         [&windows](RxCtrlDlg& panel, int) {
             windows.prompter().script(PromptAnswer::Yes); // "Proceed with Reset of ...?"
             panel.control<QAbstractButton>(panel_id::kNormalOpConstants)->click();
         }},
        {"Profile load", [](RxCtrlDlg& panel, int) { (void)panel.loadProfile(panel.profile()); }},
    };
    std::printf("%-26s %10s %10s   (%d runs, virtual boards at their real pace)\n", "action", "median ms",
                "worst ms", runs);
    for (const Action& action : actions) {
        std::vector<double> holds;
        for (int run = 0; run < runs; ++run)
            holds.push_back(longestHoldMs([&] { action.run(rx, run); }));
        std::sort(holds.begin(), holds.end());
        std::printf("%-26s %10.0f %10.0f\n", action.name, holds[holds.size() / 2], holds.back());
    }
    // Only the questions the runs answered were asked.
    if (windows.prompter().asked().size() != static_cast<std::size_t>(runs)) {
        std::fprintf(stderr, "an unexpected message box was shown\n");
        return 1;
    }
    return 0;
}
