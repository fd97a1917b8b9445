// SPDX-License-Identifier: MIT
#pragma once

#include "telemetry/lock_watch.h"

#include <optional>
#include <string>

namespace pelmora {

// Each board's channel as its panel names it (nothing for a board that is
// absent or whose rows are not known yet) and whether Sync is on.
struct KitChannels {
    bool syncOn = false;
    std::optional<std::string> rx;
    std::optional<std::string> tx;
};

// The main window's line about Sync. The lock check after a channel chosen
// with Sync on, and then its verdict, stand only while no board is known to
// be on another channel; a verdict also goes when a board stops answering.
// While Sync is on and the boards are on different channels, the line says so.
class SyncLine {
public:
    // Checks for lock on this channel; a running check is dropped.
    void watchLock(std::string channel);
    // The verdict, when this record ends the check.
    [[nodiscard]] std::optional<std::string> recordRcvd(ChipType chip, const ADRecord& record);
    // Whether both boards showed Lock in the records of the last verdict.
    [[nodiscard]] bool bothLocked() const { return m_watch.bothLocked(); }

    // The boards' channels or the Sync boxes may have changed. The channel of
    // a running check that a board has left, which stops it.
    [[nodiscard]] std::optional<std::string> channelsShown(KitChannels channels);
    // A board gives no records: a verdict drawn from them no longer holds.
    void boardQuiet();

    // "Checking Rx and Tx lock at 60.48 GHz...", the verdict, "Sync is on but
    // Rx is on 61.02 GHz and Tx on 63.18 GHz", or nothing.
    [[nodiscard]] std::string text() const;

private:
    [[nodiscard]] bool boardLeft(const std::string& channel) const;

    LockWatch m_watch;
    std::optional<std::string> m_verdict;
    KitChannels m_channels;
};

} // namespace pelmora
