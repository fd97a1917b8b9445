// SPDX-License-Identifier: MIT
#include "ui/settle_timer.h"

#include <utility>

namespace pelmora {

// Runs a stored callback once kQuietMs pass without a restart.
QtSettleTimer::QtSettleTimer()
{
    m_timer.setSingleShot(true);
    m_timer.setInterval(kQuietMs);
    QObject::connect(&m_timer, &QTimer::timeout, [this] {
        // m_settled is emptied before the call, so a callback that calls restart() keeps the new
        // one it stores.
        if (auto settled = std::exchange(m_settled, {}))
            settled();
    });
}

void QtSettleTimer::restart(std::function<void()> settled)
{
    m_settled = std::move(settled);
    m_timer.start();
}

} // namespace pelmora
