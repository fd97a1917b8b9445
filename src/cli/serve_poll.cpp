// SPDX-License-Identifier: MIT
#include "serve_poll.h"

#include "link/controller_session.h"

namespace pelmora::cli {

// Runs two independent timer loops on one io_context: one has the session read the boards, the
// other looks for missing boards and passes each one found to the callback. Each handler sets its
// timer again only after its work is done. A wait that ends in an error ends its loop for good.
ServePoll::ServePoll(asio::io_context& io, ControllerSession& session, std::function<void(ChipType)> attached)
    : m_session(session), m_attached(std::move(attached)), m_pollTimer(io), m_lookTimer(io)
{
}

void ServePoll::start()
{
    poll();
    look();
}

void ServePoll::poll()
{
    m_pollTimer.expires_after(kPollPeriod);
    m_pollTimer.async_wait([this](std::error_code error) {
        if (error)
            return;
        m_session.onTimer();
        poll();
    });
}

void ServePoll::look()
{
    m_lookTimer.expires_after(kLookPeriod);
    m_lookTimer.async_wait([this](std::error_code error) {
        if (error)
            return;
        for (const ChipType chip : m_session.findMissingControllers())
            m_attached(chip);
        look();
    });
}

} // namespace pelmora::cli
