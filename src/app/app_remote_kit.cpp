// SPDX-License-Identifier: MIT
#include "app/app_remote_kit.h"

#include "app/telemetry_hub.h"
#include "base/change_observer.h"
#include "base/clock.h"
#include "link/controller_session.h"
#include "panel/board_panel.h"
#include "panel/panel_host.h"

namespace pelmora {

namespace {

// What a remote command sends is the remote port's change, whichever panel shows it.
void runRemote(const std::function<void(bool)>& work, bool free)
{
    const ScopedChangeSource source(ChangeSource::Remote);
    work(free);
}

// A command that may go to the links runs on them, behind what the window
// gave them before; one that timed out ends here.
void startRemote(ControllerSession& session, std::function<void(bool)> work, bool free)
{
    if (!free)
        return runRemote(work, false);
    session.onLink([work = std::move(work)] { runRemote(work, true); });
}

} // namespace

AppRemoteKit::AppRemoteKit(ControllerSession& session, RoutedMessageSink& messages, PanelHost& panels,
                           TelemetryHub& telemetry, const Clock& clock)
    : SessionKit(session, messages), m_panels(panels), m_telemetry(telemetry), m_clock(clock)
{
    m_retry.setInterval(20);
    connect(&m_retry, &QTimer::timeout, this, &AppRemoteKit::retryWaiting);
    m_lockTimeout.setSingleShot(true);
    m_lockTimeout.setInterval(kLockWaitMs);
    connect(&m_lockTimeout, &QTimer::timeout, this, [this] {
        lockVerdict({false, "no lock verdict: no analog records came from either board"});
    });
    m_telemetry.setVerdictHandler([this](bool locked, const std::string& text) {
        lockVerdict({locked, text});
    });
}

bool AppRemoteKit::linksFree()
{
    return !session().heldByMessage(eCT_RX) && !session().heldByMessage(eCT_TX);
}

void AppRemoteKit::whenLinksFree(std::function<void(bool)> work)
{
    if (m_waiting.empty() && linksFree()) {
        startRemote(session(), std::move(work), true);
        return;
    }
    m_waiting.push_back({std::move(work), m_clock.nowMs() + kLinkWaitMs});
    m_retry.start();
}

void AppRemoteKit::retryWaiting()
{
    // One at a time, in order of arrival: each may find the links busy again.
    while (!m_waiting.empty()) {
        const bool free = linksFree();
        if (!free && m_clock.nowMs() < m_waiting.front().deadlineMs)
            return;
        std::function<void(bool)> work = std::move(m_waiting.front().work);
        m_waiting.erase(m_waiting.begin());
        startRemote(session(), std::move(work), free);
    }
    m_retry.stop();
}

void AppRemoteKit::toClient(std::function<void()> task)
{
    session().toOwner(std::move(task));
}

void AppRemoteKit::watchLock(const std::string& channelLabel, std::function<void(remote::LockVerdict)> done)
{
    session().toOwner([this, channelLabel, done = std::move(done)] {
        m_lockWaiters.push_back(done);
        m_telemetry.watchLock(channelLabel);
        m_lockTimeout.start();
    });
}

void AppRemoteKit::lockVerdict(const remote::LockVerdict& verdict)
{
    m_lockTimeout.stop();
    for (const auto& done : std::exchange(m_lockWaiters, {}))
        done(verdict);
}

void AppRemoteKit::committed(ChipType chip, const SendImage& rows, std::optional<std::uint8_t> autoBand)
{
    session().toOwner([this, chip, rows, autoBand] {
        if (BoardPanel* panel = m_panels.panel(chip))
            panel->showCommitted(rows, autoBand);
    });
}

// What the chip holds now is only known by reading it: the panel's Refresh.
void AppRemoteKit::reloaded(ChipType chip)
{
    session().toOwner([this, chip] {
        if (BoardPanel* panel = m_panels.panel(chip))
            panel->postCommand(panel_id::kRefreshCommand);
    });
}

// A panel shows what a remote read found, as after its own read.
void AppRemoteKit::rowsRead(ChipType chip)
{
    session().toOwner([this, chip] {
        if (BoardPanel* panel = m_panels.panel(chip))
            panel->showRowsRead();
    });
}

} // namespace pelmora
