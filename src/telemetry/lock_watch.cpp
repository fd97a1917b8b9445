// SPDX-License-Identifier: MIT
#include "telemetry/lock_watch.h"

#include "chip/analog_readout.h"

#include <algorithm>
#include <vector>

namespace pelmora {
namespace {

// Judges whether both boards reach Lock after a channel change. start clears the counts, each
// record updates its board's count and latest status, and the record that meets the end condition
// yields the verdict text and stops the watch. Records outside a watch are ignored.
constexpr const char* kBoardNames[] = {"Rx", "Tx"};

bool locked(const std::optional<std::uint8_t>& status)
{
    return status && litSynthLamp(*status) == SynthLamp::Lock;
}

std::string why(const std::optional<std::uint8_t>& status)
{
    if (!status)
        return "no analog record";
    if (const std::optional<SynthLamp> lamp = litSynthLamp(*status))
        return std::string("synthesizer ") + synthLampName(*lamp);
    return "synthesizer status " + std::to_string(*status);
}

} // namespace

void LockWatch::start(std::string channel)
{
    m_watching = true;
    m_channel = std::move(channel);
    m_boards = {};
}

std::optional<std::string> LockWatch::recordRcvd(ChipType chip, const ADRecord& record)
{
    if (!m_watching)
        return std::nullopt;
    Board& board = m_boards[chip == eCT_RX ? 0 : 1];
    ++board.records;
    board.status = synthStatusOf(record);
    if (!ended())
        return std::nullopt;
    // Only the flag is cleared: m_boards keeps the last statuses, which verdict and later calls of
    // bothLocked read.
    m_watching = false;
    return verdict();
}

bool LockWatch::bothLocked() const
{
    return locked(m_boards[0].status) && locked(m_boards[1].status);
}

bool LockWatch::ended() const
{
    const auto [rx, tx] = m_boards;
    // Only the latest status counts, so a board that showed Lock and lost it again is not locked
    // here.
    if (locked(rx.status) && locked(tx.status))
        return true;
    if (rx.records >= kRecords && tx.records >= kRecords)
        return true;
    // With 5 records from Rx and 4 from Tx the watch goes on; 10 from Rx and none from Tx end it,
    // and Tx is reported with "no analog record".
    return std::max(rx.records, tx.records) >= 2 * kRecords;
}

std::string LockWatch::verdict() const
{
    std::vector<std::size_t> failed;
    for (std::size_t i = 0; i < m_boards.size(); ++i)
        if (!locked(m_boards[i].status))
            failed.push_back(i);
    if (failed.empty())
        return "Rx and Tx locked at " + m_channel;
    if (failed.size() == 1)
        return std::string(kBoardNames[failed[0]]) + " did not lock at " + m_channel + " (" +
               why(m_boards[failed[0]].status) + ")";
    return "Rx and Tx did not lock at " + m_channel + " (Rx " + why(m_boards[0].status) + ", Tx " +
           why(m_boards[1].status) + ")";
}

} // namespace pelmora
