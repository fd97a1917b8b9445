// SPDX-License-Identifier: MIT
#pragma once

#include <QTimer>

#include <functional>

namespace pelmora {

// Tells a trackbar that a wheel gesture has settled: a short single-shot
// timer that every wheel step restarts. The program runs it on Qt's timers;
// tests fire it by hand, so they never sleep.
class SettleTimer {
public:
    virtual ~SettleTimer() = default;
    // Replaces whatever was pending.
    virtual void restart(std::function<void()> settled) = 0;
};

class QtSettleTimer final : public SettleTimer {
public:
    // Longer than the gap between the steps of one turn of a wheel.
    static constexpr int kQuietMs = 300;

    QtSettleTimer();
    void restart(std::function<void()> settled) override;

private:
    QTimer m_timer;
    std::function<void()> m_settled;
};

} // namespace pelmora
