// SPDX-License-Identifier: MIT
#include "telemetry/sync_line.h"

namespace pelmora {

// Chooses the status text from a lock watch, its stored verdict and the channels last shown. A new
// check drops the old verdict, and a board seen on another channel clears both.
void SyncLine::watchLock(std::string channel)
{
    m_verdict.reset();
    m_watch.start(std::move(channel));
}

std::optional<std::string> SyncLine::recordRcvd(ChipType chip, const ADRecord& record)
{
    std::optional<std::string> verdict = m_watch.recordRcvd(chip, record);
    if (verdict)
        m_verdict = verdict;
    return verdict;
}

std::optional<std::string> SyncLine::channelsShown(KitChannels channels)
{
    m_channels = std::move(channels);
    if (!m_watch.watching() && !m_verdict)
        return std::nullopt;
    // A copy, because resetting m_watch below would wipe the label that is compared and returned.
    const std::string channel = m_watch.channel();
    if (!boardLeft(channel))
        return std::nullopt;
    const bool wasWatching = m_watch.watching();
    m_watch = {};
    m_verdict.reset();
    // Only a stopped check is reported: if just a verdict stood, it is cleared and nothing is
    // returned.
    return wasWatching ? std::optional(channel) : std::nullopt;
}

void SyncLine::boardQuiet()
{
    m_verdict.reset();
}

bool SyncLine::boardLeft(const std::string& channel) const
{
    // A board whose channel is not known does not count as having left.
    return (m_channels.rx && *m_channels.rx != channel) || (m_channels.tx && *m_channels.tx != channel);
}

std::string SyncLine::text() const
{
    // A running check hides the verdict, and either hides the mismatch text.
    if (m_watch.watching())
        return "Checking Rx and Tx lock at " + m_watch.channel() + "...";
    if (m_verdict)
        return *m_verdict;
    const auto& [syncOn, rx, tx] = m_channels;
    if (syncOn && rx && tx && *rx != *tx)
        return "Sync is on but Rx is on " + *rx + " and Tx on " + *tx;
    return {};
}

} // namespace pelmora
