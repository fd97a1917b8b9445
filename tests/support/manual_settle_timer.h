// SPDX-License-Identifier: MIT
#pragma once

#include "ui/settle_timer.h"
#include "ui/trackbar.h"

#include <memory>
#include <utility>
#include <vector>

namespace pelmora::test {

// Wheel gestures settle when the test says so, never by real time.
class ManualSettleTimer final : public SettleTimer {
public:
    void restart(std::function<void()> settled) override { m_settled = std::move(settled); }

    [[nodiscard]] bool pending() const { return static_cast<bool>(m_settled); }
    void settle()
    {
        if (auto settled = std::exchange(m_settled, {}))
            settled();
    }

private:
    std::function<void()> m_settled;
};

// Gives every trackbar under `root` a hand-driven settle timer.
class ManualSettleTimers {
public:
    void install(QWidget& root)
    {
        for (Trackbar* trackbar : root.findChildren<Trackbar*>()) {
            auto timer = std::make_unique<ManualSettleTimer>();
            m_timers.push_back(timer.get());
            trackbar->setSettleTimer(std::move(timer));
        }
    }
    // Every pending wheel gesture ends.
    void settleAll()
    {
        for (ManualSettleTimer* timer : m_timers)
            timer->settle();
    }

private:
    std::vector<ManualSettleTimer*> m_timers;
};

} // namespace pelmora::test
