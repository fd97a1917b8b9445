// SPDX-License-Identifier: MIT
// How long the window's event loop is held while the program carries out
// what a user asks, on virtual boards that take their real reply times and
// pauses (the steady clock): a Sync channel change (alone, and with a
// Refresh given right after it), Set Normal Op. Constants and a profile load
// on the receiver panel, and a sweep of 20 channels by a
// remote-control client as docs/examples/channel_sweep.py does it (the poll
// running at its real period, for the lock checks). A 1 ms timer beats in the
// event loop; the longest gap between two beats while the action runs is how
// long the window could not answer (repaint, another window, a screen reader).
//
//   event_loop_hold [RUNS]
#include "channel_sweep_client.h"
#include "pelmora_windows.h"

#include "app/pelmora_dlg.h"
#include "app/remote_port.h"
#include "base/clock.h"
#include "chip/channel_plans.h"
#include "panel/panel_ids.h"
#include "rx/rx_ctrl_dlg.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace pelmora::bench {
namespace {

// The program's poll period, and the sweep's length and plan.
constexpr int kPollPeriodMs = 200;
constexpr int kSweepSteps = 20;
constexpr PlanId kSweepPlan = PlanId::Mhz540;

// The longest gap between two beats of a 1 ms timer while `action` runs,
// started from the event loop as a click would be, and after it until
// `finished` says so (when given).
double longestHoldMs(const std::function<void()>& action, const std::function<bool()>& finished = {})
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
    const auto over = [&] { return done && (!finished || finished()); };
    QElapsedTimer after;
    while (!after.isValid() || after.elapsed() < 20) {
        if (!after.isValid() && over())
            after.start();
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 5);
    }
    return static_cast<double>(longestNs) / 1e6;
}

struct Action {
    const char* name;
    std::function<double(int run)> hold; // ms
};

void chooseChannel(RxCtrlDlg& panel, int index)
{
    auto* list = panel.control<QComboBox>(panel_id::kSynthFreqList);
    list->setCurrentIndex(index);
    emit list->activated(index);
}

// A whole sweep by a remote-control client on a thread of its own, with the
// poll ticking at its period for the lock checks.
double sweepHoldMs(PelmoraWindows& windows)
{
    const RemotePort* port = windows.dialog().remotePort();
    if (!port)
        throw std::runtime_error("the remote-control port is not served");
    const auto portNumber = port->address().section(':', -1).toUShort();
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&windows] { windows.tick(); });
    poll.start(kPollPeriodMs);
    std::atomic<bool> swept = false;
    std::string error;
    std::thread client;
    const double hold = longestHoldMs(
        [&] {
            client = std::thread([&] {
                error = sweepChannels(portNumber, planWord(kSweepPlan),
                                      static_cast<int>(planTable(kSweepPlan).channels.size()), kSweepSteps);
                swept = true;
            });
        },
        [&] { return swept.load(); });
    client.join();
    if (!error.empty())
        throw std::runtime_error("the sweep stopped: " + error);
    return hold;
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

    std::printf("%-26s %10s %10s   (%d runs, virtual boards at their real pace)\n", "action", "median ms",
                "worst ms", runs);
    // As the program runs (the link's worker), then with every action on the window's thread.
    for (const bool linkWorker : {true, false}) {
        std::printf("%s\n", linkWorker ? "-- the link's worker" : "-- everything on the window's thread");
        SteadyClock clock;
        remote::RemotePortSettings remote;
        remote.listen.port = 0; // the system picks one
        PelmoraWindows windows(clock, remote, linkWorker);
        windows.start();
        longestHoldMs([] {}); // the start-up Refresh and first paint
        RxCtrlDlg& rx = *windows.dialog().m_pRxCtrlDlg;
        rx.control<QAbstractButton>(panel_id::kSync)->click(); // Sync on, both panels on one channel
        ControllerSession& session = windows.dialog().session();
        // An action is over once the links have sent all it gave them.
        const auto linksFree = [&session] { return !session.busy(eCT_RX) && !session.busy(eCT_TX); };
        const std::vector<Action> actions{
            {"Sync channel change",
             [&](int run) {
                 return longestHoldMs([&] { chooseChannel(rx, run % 2 == 0 ? 1 : 2); }, linksFree);
             }},
            {"Sync change, then Refresh",
             [&](int run) {
                 return longestHoldMs(
                     [&] {
                         chooseChannel(rx, run % 2 == 0 ? 1 : 2);
                         rx.control<QAbstractButton>(panel_id::kRefresh)->click();
                     },
                     linksFree);
             }},
            {"Set Normal Op. Constants",
             [&](int) {
                 return longestHoldMs(
                     [&] {
                         windows.prompter().script(PromptAnswer::Yes); // "Proceed with Reset of ...?"
                         rx.control<QAbstractButton>(panel_id::kNormalOpConstants)->click();
                     },
                     linksFree);
             }},
            {"Profile load",
             [&](int) {
                 return longestHoldMs([&] { rx.loadProfile(rx.profile(), [](bool) {}); }, linksFree);
             }},
            {"Remote sweep, 20 channels", [&windows](int) { return sweepHoldMs(windows); }},
        };
        for (const Action& action : actions) {
            std::vector<double> holds;
            for (int run = 0; run < runs; ++run)
                holds.push_back(action.hold(run));
            std::sort(holds.begin(), holds.end());
            std::printf("%-26s %10.0f %10.0f\n", action.name, holds[holds.size() / 2], holds.back());
            std::fflush(stdout);
        }
        // Only the questions the runs answered were asked.
        if (windows.prompter().asked().size() != static_cast<std::size_t>(runs)) {
            std::fprintf(stderr, "an unexpected message box was shown\n");
            return 1;
        }
    }
    return 0;
}
