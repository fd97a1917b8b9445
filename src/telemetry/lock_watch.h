// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <array>
#include <cstdint>
#include <optional>
#include <string>

namespace pelmora {

// After a channel change with "Sync" on: the poll's next analog records of
// both boards, until both show Lock or each has given five. A board that
// gives none (silent, lost, absent) is judged once the other has given twice
// that many, so a watch always ends while either board answers.
class LockWatch {
public:
    static constexpr int kRecords = 5;

    // Starts watching for the channel of this label; a running watch is dropped.
    void start(std::string channel);
    [[nodiscard]] bool watching() const { return m_watching; }
    [[nodiscard]] const std::string& channel() const { return m_channel; }

    // The verdict, when this record ends the watch: "Rx and Tx locked at
    // 60.48 GHz", or which board did not lock and why.
    [[nodiscard]] std::optional<std::string> recordRcvd(ChipType chip, const ADRecord& record);
    // Whether both boards showed Lock in the records of the last verdict.
    [[nodiscard]] bool bothLocked() const;

private:
    struct Board {
        int records = 0;
        std::optional<std::uint8_t> status; // of the latest record
    };

    [[nodiscard]] bool ended() const;
    [[nodiscard]] std::string verdict() const;

    bool m_watching = false;
    std::string m_channel;
    std::array<Board, 2> m_boards{}; // receiver, transmitter
};

} // namespace pelmora
