// SPDX-License-Identifier: MIT
// Writes the wire log of the program's start-up, a Refresh and a Sync
// channel change, on virtual boards and a virtual clock, so that two builds
// give byte-identical logs when they put the same reports on the wire at the
// same times:
//
//   wire_script before.log   (one build)
//   wire_script after.log    (the other)
//   diff before.log after.log
//
// With --link-worker the actions run on the link's worker as in the program,
// each user action waited out before the script goes on: the log must be the
// same as without it.
#include "app/pelmora_dlg.h"
#include "base/clock.h"
#include "base/sinks.h"
#include "emu/virtual_backend.h"
#include "files/output_file.h"
#include "link/wire_log.h"
#include "rx/rx_ctrl_dlg.h"
#include "tx/tx_ctrl_dlg.h"
#include "ui/scripted_prompter.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>

#include <cstdio>
#include <string_view>

int main(int argc, char** argv)
{
    using namespace pelmora;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const bool linkWorker = argc == 3 && std::string_view(argv[1]) == "--link-worker";
    if (argc != 2 && !linkWorker) {
        std::fprintf(stderr, "usage: %s [--link-worker] WIRE_LOG\n", argv[0]);
        return 2;
    }
    const char* logPath = argv[argc - 1];
    VirtualClock clock;
    auto backend = emu::VirtualBackend::create({}, clock);
    auto file = files::OutputFile::open(logPath, files::Existing::Replace);
    if (!backend.value || !file.value) {
        std::fprintf(stderr, "cannot start the virtual boards or write %s\n", logPath);
        return 1;
    }
    const auto wireLog = std::make_unique<WireLog>(std::move(*file.value), clock);
    ScriptedPrompter prompter;
    NullTraceSink traces;
    CPelmoraDlg::Environment env{**backend.value, clock, prompter, traces, wireLog.get()};
    env.pollPeriodMs = 24 * 3600 * 1000; // ticked below, every 200 ms of the clock
    env.linkWorker = linkWorker;
    CPelmoraDlg dlg(env);
    // Until the links have sent what they were given, and it is delivered.
    const auto settle = [&dlg] {
        while (dlg.session().busy(eCT_RX) || dlg.session().busy(eCT_TX))
            QApplication::processEvents();
        QApplication::processEvents();
    };
    const auto ticks = [&](int count) {
        settle();
        for (int i = 0; i < count; ++i) {
            const double start = clock.nowMs();
            dlg.onTimer();
            clock.sleepMs(start + 200 - clock.nowMs());
        }
    };

    dlg.onInitDialog(); // start-up
    QApplication::processEvents();
    ticks(3);
    dlg.m_pRxCtrlDlg->control<QPushButton>(panel_id::kRefresh)->click(); // a Refresh
    ticks(2);
    dlg.m_pRxCtrlDlg->control<QCheckBox>(panel_id::kSync)->click(); // Sync on, then a channel
    auto* channel = dlg.m_pRxCtrlDlg->control<QComboBox>(panel_id::kSynthFreqList);
    channel->setCurrentIndex(3);
    emit channel->activated(3);
    ticks(2);
    for (const AskedPrompt& asked : prompter.asked())
        std::fprintf(stderr, "message: %s\n", asked.text.toUtf8().constData());
    return prompter.asked().empty() ? 0 : 1;
}
