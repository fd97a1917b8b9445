// SPDX-License-Identifier: MIT
#include "history/history_window.h"

#include "history/journal_cells.h"
#include "journal/chip_settings.h"
#include "journal/journal.h"
#include "journal/journal_text.h"
#include "panel/board_panel.h"
#include "telemetry/wall_time.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace pelmora {
namespace {

// Lists a board's journal in a table and lets the selected change be undone. journalChanged reads
// the entries into m_entries and fills the table in the same order, so a row number is also an
// index into m_entries. selected() turns the selection back into an entry for both
// selectionChanged, which enables Undo, and onCommand, which carries it out. installHistoryMenu
// opens the window from the panel. The template is the same for both chips except for its texts
// and name, and Undo starts disabled.
DialogTemplate historyTemplate(ChipType chip)
{
    using K = ControlKind;
    ControlSpec table{HistoryWindow::kTable, K::Custom, "", 7, 20, 326, 140};
    table.label = chip == eCT_RX ? QStringLiteral("Rx changes") : QStringLiteral("Tx changes");
    return {.caption = chip == eCT_RX ? QStringLiteral("Rx History") : QStringLiteral("Tx History"),
            .width = 340,
            .height = 185,
            .controls =
                {
                    {HistoryWindow::kSummary, K::StaticText, "", 7, 7, 326, 8},
                    table,
                    {HistoryWindow::kUndo, K::PushButton, "&Undo", 229, 165, 50, 14, ControlFlag::Disabled},
                    {TemplateDialog::kCommandOk, K::DefaultPushButton, "Close", 283, 165, 50, 14},
                },
            .name = chip == eCT_RX ? QStringLiteral("rx-history") : QStringLiteral("tx-history")};
}

// Undo sends back the rows before the change; a save changed nothing, and
// rows the journal did not know before cannot be sent back.
bool undoable(const JournalEntry& entry)
{
    return entry.kind != ChangeKind::Save && entry.rowsBefore.has_value();
}

} // namespace

// Both references are kept, so the panel and the journal must outlive the window. The last step
// fills the table, so the window has its contents before it is first shown.
HistoryWindow::HistoryWindow(BoardPanel& panel, const Journal& journal)
    : TemplateDialog(
          historyTemplate(panel.chipType()), &panel,
          journalTable(
              kTable, {QStringLiteral("Time (UTC)"), QStringLiteral("Source"), QStringLiteral("Change")}, 2)),
      m_panel(panel), m_journal(journal)
{
    control<QLabel>(kSummary)->setAccessibleDescription(QStringLiteral("Journal"));
    connect(control<QTableWidget>(kTable), &QTableWidget::itemSelectionChanged, this,
            &HistoryWindow::selectionChanged);
    journalChanged();
}

// Rebuilds the summary, the table and the Undo state from a fresh read. If the read fails,
// m_entries becomes empty, so no stale rows remain beside the error text.
void HistoryWindow::journalChanged()
{
    const ChipType chip = m_panel.chipType();
    Result<std::vector<JournalEntry>> read = m_journal.entries(chip);
    m_entries = read.value ? std::move(*read.value) : std::vector<JournalEntry>{};
    const QString serial = QString::fromStdString(m_journal.serialOf(chip));
    // With one entry, %1 is the serial. Otherwise the count fills %1 first and the serial then
    // lands in %2, as in "3 entries for board X, newest first:".
    auto* summary = control<QLabel>(kSummary);
    if (!read.value)
        summary->setText(
            QStringLiteral("The journal cannot be read: %1").arg(QString::fromStdString(read.error)));
    else if (m_entries.empty())
        summary->setText(QStringLiteral("No changes journalled for board %1.").arg(serial));
    else
        summary->setText(
            (m_entries.size() == 1
                 ? QStringLiteral("1 entry for board %1:")
                 : QStringLiteral("%1 entries for board %2, newest first:").arg(m_entries.size()))
                .arg(serial));
    auto* table = control<QTableWidget>(kTable);
    // Blocks the table's signals until this function returns, so selectionChanged does not run
    // while rows and entries are being exchanged. That is why it is called directly at the end.
    const QSignalBlocker quiet(table);
    table->setRowCount(static_cast<int>(m_entries.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const JournalEntry& entry = m_entries[static_cast<std::size_t>(row)];
        setJournalRow(
            *table, row,
            {QString::fromStdString(isoTime(entry.unixMs)),
             QString::fromLatin1(sourceName(entry.source).data(), qsizetype(sourceName(entry.source).size())),
             QString::fromStdString(changeText(entry))});
    }
    // A selection left standing would keep its row number, where a different entry may now be
    // listed.
    table->clearSelection();
    selectionChanged();
}

// Null when nothing is selected. The pointer leads into m_entries and holds only until the next
// journalChanged.
const JournalEntry* HistoryWindow::selected() const
{
    const QList<QTableWidgetItem*> items = control<QTableWidget>(kTable)->selectedItems();
    if (items.isEmpty())
        return nullptr;
    // Whole rows are selected, so the items all share one row and the first is enough.
    const auto row = static_cast<std::size_t>(items.front()->row());
    return row < m_entries.size() ? &m_entries[row] : nullptr;
}

void HistoryWindow::selectionChanged()
{
    const JournalEntry* entry = selected();
    control<QPushButton>(kUndo)->setEnabled(entry != nullptr && undoable(*entry));
}

void HistoryWindow::onCommand(int id)
{
    if (id != kUndo)
        return TemplateDialog::onCommand(id);
    const JournalEntry* entry = selected();
    // Repeats the button's test rather than relying on its state: settingsBefore is dereferenced
    // below, and undoable has checked that the earlier rows are there.
    if (entry == nullptr || !undoable(*entry))
        return;
    // A copy of its own, because entry points into m_entries, which is replaced if the commit
    // leads to journalChanged. The panel's current autoBand is handed in along with the entry.
    const ChipSettings before = *settingsBefore(*entry, m_panel.profile().autoBand);
    m_panel.commitSettings(before.rows, before.autoBand, ChangeSource::Undo); // a failure has been told
}

// The action captures both by reference. The connection ends with the panel, its context object,
// but the journal has to live as long as the action can be triggered.
void installHistoryMenu(BoardPanel& panel, const Journal& journal)
{
    auto* action = new QAction(QStringLiteral("History..."), &panel);
    QObject::connect(action, &QAction::triggered, &panel, [&panel, &journal] {
        // The window is looked up among the panel's children instead of being remembered. Since it
        // is deleted on close, no pointer is left dangling, and the next trigger builds a new one.
        auto* history = panel.findChild<HistoryWindow*>();
        if (history == nullptr) {
            history = new HistoryWindow(panel, journal);
            history->setAttribute(Qt::WA_DeleteOnClose);
        }
        history->show();
        history->raise();
        history->activateWindow();
    });
    panel.addAction(action); // the panel's context menu shows it, above the zoom
}

} // namespace pelmora
