// SPDX-License-Identifier: MIT
#include "pelmora_windows.h"

#include "app/pelmora_dlg.h"
#include "emu/virtual_backend.h"
#include "rx/rx_ctrl_dlg.h"
#include "tx/tx_ctrl_dlg.h"

#include <QApplication>

#include <stdexcept>

namespace pelmora::bench {

// Hosts the program's main dialog on a virtual backend and forwards the benchmarks' calls to it.
// The backend is created first because the dialog's environment is built on it; start then
// initialises the dialog before any ticks. The prompter records message boxes, which checkQuiet
// turns into an exception.
PelmoraWindows::PelmoraWindows(Clock& clock, std::optional<remote::RemotePortSettings> remote,
                               bool linkWorker)
{
    auto created = emu::VirtualBackend::create({}, clock);
    if (!created.value)
        throw std::runtime_error(created.error);
    m_backend = std::move(*created.value);
    CPelmoraDlg::Environment env{*m_backend, clock, m_prompter, m_traces};
    // A day, 86,400,000 ms, keeps the dialog's own poll out of a run.
    env.pollPeriodMs = 24 * 3600 * 1000; // ticked by hand
    env.remote = std::move(remote);
    env.linkWorker = linkWorker;
    m_dlg = std::make_unique<CPelmoraDlg>(env);
}

// Members go in reverse order, so the dialog is destroyed before its backend.
PelmoraWindows::~PelmoraWindows() = default;

void PelmoraWindows::start()
{
    m_dlg->onInitDialog();
}

void PelmoraWindows::tick()
{
    m_dlg->onTimer();
}

void PelmoraWindows::showLivePlot()
{
    m_dlg->showLivePlot();
}

void PelmoraWindows::activateMainWindow()
{
    // The offscreen platform does not act on activateWindow().
    QApplication::setActiveWindow(m_dlg.get());
}

void PelmoraWindows::checkQuiet() const
{
    if (!m_prompter.asked().empty())
        throw std::runtime_error("message box: " + m_prompter.asked().front().text.toStdString());
}

} // namespace pelmora::bench
