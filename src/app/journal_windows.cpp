// SPDX-License-Identifier: MIT
#include "app/journal_windows.h"

#include "history/history_window.h"
#include "history/restore_offer.h"
#include "journal/chip_settings.h"
#include "journal/journal.h"
#include "panel/board_panel.h"

namespace pelmora {

// Ties the journal to both panels: each recorded change refreshes an existing history window,
// updates a visible restore offer and then goes to the caller's handler. boardStarted() makes an
// offer due for that board, and readBack() gathers rows and flag until it can be made.
JournalWindows::JournalWindows(Journal& journal, std::array<BoardPanel*, 2> panels, ChangeHandler changeSent)
    : m_journal(journal), m_boards{Board{panels[0]}, Board{panels[1]}}
{
    for (BoardPanel* panel : panels)
        installHistoryMenu(*panel, journal);
    journal.setRecordedHandler([this, changeSent = std::move(changeSent)](const JournalEntry& entry) {
        BoardPanel& panel = *board(entry.chip).panel;
        if (auto* history = panel.findChild<HistoryWindow*>())
            history->journalChanged();
        auto* offer = panel.findChild<RestoreOffer*>();
        if (offer != nullptr && offer->isVisible())
            if (const auto now = settingsAfter(entry, offer->lost().sent.autoBand))
                offer->boardNow(*now);
        changeSent(entry);
    });
}

void JournalWindows::boardStarted(ChipType chip)
{
    board(chip).offerDue = true;
    // Rows kept from before the restart must go, or a flag arriving first would complete the offer
    // with them.
    board(chip).rowsRead.reset();
}

// A read-back reads the rows, then the flag: the flag completes it.
void JournalWindows::readBack(ChipType chip, std::optional<SendImage> rows,
                              std::optional<std::uint8_t> autoBand)
{
    m_journal.readBack(chip, rows, autoBand);
    Board& b = board(chip);
    if (rows)
        b.rowsRead = rows;
    if (!autoBand || !b.offerDue || !b.rowsRead)
        return;
    // Cleared before the call, so a read-back arriving during it finds no offer due and cannot
    // make a second.
    b.offerDue = false;
    offerLostSettings(*b.panel, m_journal, {*b.rowsRead, *autoBand});
}

} // namespace pelmora
