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

void AppRemoteKit::startRemote(std::function<void(bool)> work)
{
    auto claimed = std::make_shared<std::atomic<bool>>(false);
    const ActionCounts given{session().actionsGiven(eCT_RX), session().actionsGiven(eCT_TX)};
    session().onLink([this, work, claimed, given] {
        if (claimed->exchange(true))
            return; // timed out while a box held it
        m_givenBefore = given;
        runRemote(work, true);
    });
    if (!claimed->load()) {
        m_queued.push_back({std::move(claimed), std::move(work), m_clock.nowMs() + kLinkWaitMs});
        m_retry.start();
    }
}

void AppRemoteKit::whenLinksFree(std::function<void(bool)> work)
{
    if (m_waiting.empty() && linksFree()) {
        startRemote(std::move(work));
        return;
    }
    m_waiting.push_back({std::move(work), m_clock.nowMs() + kLinkWaitMs});
    m_retry.start();
}

void AppRemoteKit::timeOutQueued()
{
    const bool held = !linksFree();
    std::vector<std::function<void(bool)>> timedOut;
    for (auto queued = m_queued.begin(); queued != m_queued.end();) {
        const bool overdue = held && m_clock.nowMs() >= queued->deadlineMs;
        if (!overdue && !queued->claimed->load()) {
            ++queued;
            continue;
        }
        // Begun by the worker, or ours to end if the worker has not begun it meanwhile.
        if (overdue && !queued->claimed->exchange(true))
            timedOut.push_back(std::move(queued->work));
        queued = m_queued.erase(queued);
    }
    // Ended once the list is settled: an end starts the client's next command.
    for (const std::function<void(bool)>& work : timedOut)
        runRemote(work, false);
}

void AppRemoteKit::retryWaiting()
{
    timeOutQueued();
    // One at a time, in order of arrival: each may find the links busy again.
    while (!m_waiting.empty()) {
        const bool free = linksFree();
        if (!free && m_clock.nowMs() < m_waiting.front().deadlineMs)
            return;
        std::function<void(bool)> work = std::move(m_waiting.front().work);
        m_waiting.erase(m_waiting.begin());
        if (free)
            startRemote(std::move(work));
        else
            runRemote(work, false);
    }
    if (m_queued.empty())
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

void AppRemoteKit::showOnPanel(ChipType chip, std::function<void(BoardPanel&)> show)
{
    const std::uint64_t given = m_givenBefore[chip == eCT_RX ? 0 : 1];
    session().toOwner([this, chip, given, show = std::move(show)] {
        if (session().actionsGiven(chip) != given)
            return;
        if (BoardPanel* panel = m_panels.panel(chip))
            show(*panel);
    });
}

void AppRemoteKit::committed(ChipType chip, const SendImage& rows, std::optional<std::uint8_t> autoBand)
{
    showOnPanel(chip, [rows, autoBand](BoardPanel& panel) { panel.showCommitted(rows, autoBand); });
}

// What the chip holds now is only known by reading it: the panel's Refresh,
// which reads behind whatever the window gave the board since.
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
    showOnPanel(chip, [](BoardPanel& panel) { panel.showRowsRead(); });
}

} // namespace pelmora
