// SPDX-License-Identifier: MIT
#pragma once

#include "journal/journal_entry.h"
#include "ui/template_dialog.h"

#include <vector>

namespace pelmora {

class BoardPanel;
class Journal;

// A board's change journal, newest first: when, from where, what changed.
// Undo sends the settings from before the selected change to the chip as a
// commit of the panel's, journalled as an undo, and the panel shows them. A
// window beside the panel; it lists each change as it is journalled.
class HistoryWindow final : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kSummary = 1001;
    static constexpr int kTable = 1002;
    static constexpr int kUndo = 1003;

    HistoryWindow(BoardPanel& panel, const Journal& journal);

    // Reads the board's journal again.
    void journalChanged();
    [[nodiscard]] const std::vector<JournalEntry>& entries() const { return m_entries; }

protected:
    void onCommand(int id) override;

private:
    [[nodiscard]] const JournalEntry* selected() const;
    void selectionChanged();

    BoardPanel& m_panel;
    const Journal& m_journal;
    std::vector<JournalEntry> m_entries; // newest first, as the table lists them
};

// The panel's "History..." context-menu entry: one window per panel.
void installHistoryMenu(BoardPanel& panel, const Journal& journal);

} // namespace pelmora
