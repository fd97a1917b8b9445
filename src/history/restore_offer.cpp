// SPDX-License-Identifier: MIT
#include "history/restore_offer.h"

#include "history/journal_cells.h"
#include "journal/journal.h"
#include "panel/board_panel.h"
#include "telemetry/wall_time.h"

#include <QLabel>
#include <QTableWidget>

namespace pelmora {
namespace {

// Offers to send a board the settings it was last sent when it no longer holds them.
// offerLostSettings compares the journal's last sent entry with the board's present settings and
// opens the dialog only if something was lost. While it is open, boardNow repeats the comparison
// and closes the dialog once no field differs. onCommand either commits the sent settings through
// the panel or leaves the board alone. The template varies with the chip in its texts and name
// only.
DialogTemplate offerTemplate(ChipType chip)
{
    using K = ControlKind;
    ControlSpec table{RestoreOffer::kTable, K::Custom, "", 7, 34, 246, 90};
    table.label = QStringLiteral("Settings lost");
    return {.caption =
                chip == eCT_RX ? QStringLiteral("Rx Settings Lost") : QStringLiteral("Tx Settings Lost"),
            .width = 260,
            .height = 149,
            .controls =
                {
                    {RestoreOffer::kText, K::StaticText, "", 7, 7, 246, 24},
                    table,
                    {RestoreOffer::kRestore, K::DefaultPushButton, "&Restore", 109, 129, 60, 14},
                    {RestoreOffer::kKeep, K::PushButton, "&Keep the board's", 173, 129, 80, 14},
                },
            .name = chip == eCT_RX ? QStringLiteral("rx-settings-lost") : QStringLiteral("tx-settings-lost")};
}

} // namespace

// lost is moved into m_lost, so the body reads m_lost alone. The panel is kept by reference and
// must outlive the dialog.
RestoreOffer::RestoreOffer(BoardPanel& panel, LostSettings lost)
    : TemplateDialog(
          offerTemplate(panel.chipType()), &panel,
          journalTable(kTable,
                       {QStringLiteral("Field"), QStringLiteral("Board"), QStringLiteral("Last sent")}, 0)),
      m_panel(panel), m_lost(std::move(lost))
{
    auto* text = control<QLabel>(kText);
    text->setWordWrap(true);
    // The three texts go in through one arg call, which replaces all places at once, so a percent
    // sign inside one of them is not taken for a place.
    text->setText(QStringLiteral("The %1 board came back without the settings last sent to it (%2, %3). "
                                 "It differs in:")
                      .arg(panel.chipType() == eCT_RX ? QStringLiteral("Rx") : QStringLiteral("Tx"),
                           QString::fromStdString(isoTime(m_lost.sentUnixMs)),
                           QString::fromLatin1(sourceName(m_lost.sentBy).data(),
                                               qsizetype(sourceName(m_lost.sentBy).size()))));
    text->setAccessibleDescription(QStringLiteral("What the board lost"));
    showFields();
}

// Compares the board's settings with those last sent, in that order, so before is the board's
// value and after the sent one, as the table's columns show them. Only the field list is renewed;
// the settings to restore stay the same.
void RestoreOffer::boardNow(const ChipSettings& now)
{
    m_lost.fields =
        changedFields(m_panel.chipType(), now.rows, now.autoBand, m_lost.sent.rows, m_lost.sent.autoBand);
    if (m_lost.fields.empty())
        close(); // it holds them again: nothing is lost
    else
        showFields();
}

// Sets the row count from the list each time, so a shorter list after boardNow leaves no old rows
// behind.
void RestoreOffer::showFields()
{
    auto* table = control<QTableWidget>(kTable);
    table->setRowCount(static_cast<int>(m_lost.fields.size()));
    for (int row = 0; row < table->rowCount(); ++row) {
        const FieldChange& field = m_lost.fields[static_cast<std::size_t>(row)];
        setJournalRow(*table, row,
                      {QString::fromStdString(field.field), QString::number(field.before),
                       QString::number(field.after)});
    }
}

void RestoreOffer::onCommand(int id)
{
    if (id == kRestore) {
        // Sends the complete settings that were last sent, not just the fields listed as
        // different.
        m_panel.commitSettings(m_lost.sent.rows, m_lost.sent.autoBand,
                               ChangeSource::Restore); // a failure has been told
        accept();
    } else if (id == kKeep || id == kCommandCancel) {
        // Cancelling counts as keeping the board's settings: nothing is sent.
        reject();
    } else {
        TemplateDialog::onCommand(id);
    }
}

// Decides whether there is anything to offer, and returns without a dialog when the journal cannot
// be read, holds no sent settings, or shows nothing lost compared with now.
void offerLostSettings(BoardPanel& panel, const Journal& journal, const ChipSettings& now)
{
    // Done before the early returns, so an old offer goes even when no new one follows. With no
    // offer open this deletes null, which does nothing.
    delete panel.findChild<RestoreOffer*>(); // about a board that has since gone
    const auto entries = journal.entries(panel.chipType());
    if (!entries.value)
        return; // nothing known to offer; an unreadable journal is told when it is written
    // last points into entries, which therefore has to stay alive until the comparison below is
    // done.
    const JournalEntry* last = lastSent(*entries.value);
    if (last == nullptr)
        return;
    std::optional<LostSettings> lost = lostSettings(panel.chipType(), *last, now);
    if (!lost)
        return;
    auto* offer = new RestoreOffer(panel, std::move(*lost));
    // No pointer to the dialog is kept here: closing it frees it, and until then the panel's
    // findChild can reach it.
    offer->setAttribute(Qt::WA_DeleteOnClose);
    // Returns at once; the answer arrives later through onCommand.
    offer->show();
}

} // namespace pelmora
