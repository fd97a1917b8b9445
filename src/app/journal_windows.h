// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "journal/journal_entry.h"

#include <array>
#include <functional>
#include <optional>

namespace pelmora {

class BoardPanel;
class Journal;

// The change journal's part in the windows: each panel's "History...",
// kept up to date as changes are journalled; the offer of the settings a
// board lost, made once its first read-back after it (re)started has the
// rows and flag it holds; and each change handed on (to the live plot).
class JournalWindows {
public:
    using ChangeHandler = std::function<void(const JournalEntry&)>;

    // The panels are rx, tx; they and the journal outlive this.
    JournalWindows(Journal& journal, std::array<BoardPanel*, 2> panels, ChangeHandler changeSent);

    // The board is there again (or for the first time): what it holds is
    // compared with what was last sent to it at its next read-back.
    void boardStarted(ChipType chip);
    // Every read of the chip's rows or flag, whoever asked for it.
    void readBack(ChipType chip, std::optional<SendImage> rows, std::optional<std::uint8_t> autoBand);

private:
    struct Board {
        BoardPanel* panel;
        bool offerDue = false;
        std::optional<SendImage> rowsRead = {}; // by the read-back under way
    };

    Board& board(ChipType chip) { return m_boards[chip == eCT_RX ? 0 : 1]; }

    Journal& m_journal;
    std::array<Board, 2> m_boards;
};

} // namespace pelmora
