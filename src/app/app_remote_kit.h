// SPDX-License-Identifier: MIT
#pragma once

#include "remote/session_kit.h"

#include <QTimer>

#include <array>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace pelmora {

class BoardPanel;
class Clock;
class PanelHost;
class TelemetryHub;

// The remote commands' way to the kit in the program: the links of the
// window's own session, on which a remote command waits while one of the
// window's commands holds them (a message box is open), and then runs on
// the links' worker behind what the window gave them, so that the window
// stays live; the board's panel shows what a command changed, as after a
// Refresh; and the lock check runs on the records the poll reads.
class AppRemoteKit final : public QObject, public remote::SessionKit {
    Q_OBJECT

public:
    // How long a remote command waits for busy links, and for a lock verdict.
    static constexpr double kLinkWaitMs = 10000;
    static constexpr int kLockWaitMs = 5000;

    AppRemoteKit(ControllerSession& session, RoutedMessageSink& messages, PanelHost& panels,
                 TelemetryHub& telemetry, const Clock& clock);

    void whenLinksFree(std::function<void(bool free)> work) override;
    void toClient(std::function<void()> task) override;
    void watchLock(const std::string& channelLabel, std::function<void(remote::LockVerdict)> done) override;

    // Runs the commands that waited for the links, if they are free now, and
    // fails those that waited too long. A timer calls it while any wait.
    void retryWaiting();

protected:
    void committed(ChipType chip, const SendImage& rows, std::optional<std::uint8_t> autoBand) override;
    void reloaded(ChipType chip) override;
    void rowsRead(ChipType chip) override;

private:
    struct Waiting {
        std::function<void(bool)> work;
        double deadlineMs;
    };
    // A command handed to the links that has not begun: a box that opened
    // before it holds it, and it times out as one waiting here does. Whoever
    // sets `claimed` first, the worker beginning it or the time-out, has it.
    struct Queued {
        std::shared_ptr<std::atomic<bool>> claimed;
        std::function<void(bool)> work;
        double deadlineMs;
    };
    // Each board's count of the window's actions when the running command was given.
    using ActionCounts = std::array<std::uint64_t, 2>;

    [[nodiscard]] bool linksFree();
    // Hands `work` to the links, behind what the window gave them before.
    void startRemote(std::function<void(bool)> work);
    // Ends, as timed out, the queued commands a box has held too long.
    void timeOutQueued();
    // Runs `show` on the board's panel in the window's thread, unless the
    // window gave the board an action after the running command: that
    // change is still to go, and the panel shows it already.
    void showOnPanel(ChipType chip, std::function<void(BoardPanel&)> show);
    void lockVerdict(const remote::LockVerdict& verdict);

    PanelHost& m_panels;
    TelemetryHub& m_telemetry;
    const Clock& m_clock;
    std::vector<Waiting> m_waiting;
    std::vector<Queued> m_queued;
    ActionCounts m_givenBefore{}; // the links' thread only
    QTimer m_retry;
    std::vector<std::function<void(remote::LockVerdict)>> m_lockWaiters;
    QTimer m_lockTimeout;
};

} // namespace pelmora
