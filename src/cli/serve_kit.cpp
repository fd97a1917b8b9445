// SPDX-License-Identifier: MIT
#include "serve_kit.h"

#include "base/change_observer.h"
#include "link/controller_session.h"

#include <asio/post.hpp>

#include <utility>

namespace pelmora::cli {

ServeKit::ServeKit(ControllerSession& session, RoutedMessageSink& messages, asio::io_context& io)
    : SessionKit(session, messages), m_io(io)
{
    session.setClient(eCT_RX, &m_rx);
    session.setClient(eCT_TX, &m_tx);
}

ServeKit::~ServeKit()
{
    session().setClient(eCT_RX, nullptr);
    session().setClient(eCT_TX, nullptr);
}

void ServeKit::whenLinksFree(std::function<void(bool)> work)
{
    const ScopedChangeSource source(ChangeSource::Remote);
    work(true);
}

// Clients that ask while a check runs share its verdict; a check for
// another channel starts over, and everyone waiting gets its verdict: the
// kit is on that channel now.
void ServeKit::watchLock(const std::string& channelLabel, std::function<void(remote::LockVerdict)> done)
{
    if (!m_watch.watching() || m_watch.channel() != channelLabel)
        m_watch.start(channelLabel);
    m_waiting.push_back(std::move(done));
}

void ServeKit::recordRcvd(ChipType chip, const ADRecord& record)
{
    if (const std::optional<std::string> verdict = m_watch.recordRcvd(chip, record))
        conclude({m_watch.bothLocked(), *verdict});
}

// With neither board left no record will come: the check ends here.
void ServeKit::boardLost()
{
    if (!m_watch.watching() || present(eCT_RX) || present(eCT_TX))
        return;
    const std::string channel = m_watch.channel();
    m_watch = {};
    conclude({false, "Rx and Tx did not lock at " + channel + " (both controllers are gone)"});
}

// A record may arrive inside another client's command (its read hands the
// record on): the waiting clients carry on from the loop instead.
void ServeKit::conclude(remote::LockVerdict verdict)
{
    asio::post(m_io, [waiting = std::exchange(m_waiting, {}), verdict = std::move(verdict)] {
        for (const auto& done : waiting)
            done(verdict);
    });
}

} // namespace pelmora::cli
