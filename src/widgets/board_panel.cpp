/*
 * Links one chip's panel to the main dialog. Requests go out through m_pMainDlg, always with the
 * panel's own chip, and results come in through the methods ending in Rcvd, which update labels,
 * buttons and the stored row image. m_pMainDlg must be valid before any command arrives, as it is
 * used without a test.
 */
#include "board_panel.h"

#include "link/records.h"
#include "link/sinks.h"
#include "link/text_format.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace pelmora {

BoardPanel::BoardPanel(ChipType chip, const DialogTemplate& dialog, TraceSink& traces, QWidget* owner)
    : TemplateDialog(dialog, owner), m_chip(chip), m_traces(traces)
{
    // Save starts off; DirtyRcvd(true) turns it on.
    control<QPushButton>(panel_id::kSave)->setEnabled(false);
}

void BoardPanel::ChipRowsRcvd(const RowImage& rows)
{
    m_traces.trace("CPelmoraDlg::ChipRowsRcvd " + traceBytes(rows) + "\n\n");
    // Stored before rowsReceived(), which gets no argument, so that the member already holds the
    // new rows when it runs.
    m_receivedImage = rows;
    rowsReceived();
}

void BoardPanel::FirmwareVersionRcvd(const FirmwareVersionRecord& r)
{
    // The line keeps a blank where the "m" of a modified build would stand.
    const std::string text = "FW " + firmwareVersionText(r) + (r[4] != 0 ? "" : " ");
    control<QLabel>(panel_id::kFirmwareLine)->setText(QString::fromStdString(text));
}

void BoardPanel::SetSoftwareVersion(const QString& version)
{
    control<QLabel>(panel_id::kSoftwareLine)->setText(QStringLiteral("SW %1").arg(version));
}

void BoardPanel::SerialNumberRcvd(const SerialNumberRecord& record)
{
    control<QLabel>(panel_id::kHardwareLine)->setText(QString::fromStdString("HW " + hardwareIdText(record)));
}

void BoardPanel::SyncChanged(int state)
{
    control<QCheckBox>(panel_id::kSync)->setChecked(state != 0);
}

void BoardPanel::DirtyRcvd(bool dirty)
{
    setSaveReloadEnabled(dirty);
}

void BoardPanel::setSaveReloadEnabled(bool enabled)
{
    control<QPushButton>(panel_id::kSave)->setEnabled(enabled);
    control<QPushButton>(panel_id::kReload)->setEnabled(enabled);
}

// Rows and dirty state are asked for before readBackDone() runs with the chip's band.
void BoardPanel::readBack()
{
    m_pMainDlg->ReadRows(m_chip);
    m_pMainDlg->ReadDirty(m_chip);
    readBackDone(m_pMainDlg->getAutoSynthBand(m_chip));
}

void BoardPanel::ReadChipRows()
{
    m_pMainDlg->ReadRows(m_chip);
    // Only Save goes off; Reload keeps its state, unlike in setSaveReloadEnabled().
    control<QPushButton>(panel_id::kSave)->setEnabled(false);
}

void BoardPanel::onCommand(int id)
{
    switch (id) {
    case panel_id::kRefresh:
    case panel_id::kRefreshCommand:
        readBack();
        break;
    case panel_id::kReload:
        m_pMainDlg->ReloadRows(m_chip);
        // The reload may change the rows, so the panel reads them again.
        readBack();
        break;
    case panel_id::kSave:
    case panel_id::kSaveCommand:
        m_pMainDlg->SaveToNVRAM(m_chip);
        // Both buttons go off at once, without asking for the dirty state.
        setSaveReloadEnabled(false);
        break;
    case panel_id::kReadChipRowsCommand:
        ReadChipRows();
        break;
    default:
        TemplateDialog::onCommand(id);
        break;
    }
}

} // namespace pelmora
