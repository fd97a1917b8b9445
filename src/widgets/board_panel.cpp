#include "board_panel.h"

#include "link/sinks.h"
#include "link/text_format.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

namespace pelmora {

BoardPanel::BoardPanel(ChipType chip, const DialogTemplate& dialog, TraceSink& traces, QWidget* owner)
    : TemplateDialog(dialog, owner), m_chip(chip), m_traces(traces)
{
    control<QPushButton>(panel_id::kSave)->setEnabled(false);
}

void BoardPanel::ChipRowsRcvd(const RowImage& rows)
{
    m_traces.trace("CPelmoraDlg::ChipRowsRcvd " + traceBytes(rows) + "\n\n");
    m_receivedImage = rows;
    rowsReceived();
}

void BoardPanel::FirmwareVersionRcvd(const FirmwareVersionRecord& r)
{
    // The third number is b2 << 2 | b3, not a 16-bit b2:b3.
    const std::string text =
        strprintf("FW %i%s%i%s%i%s", r[0], ".", r[1], ".", (r[2] << 2) | r[3], r[4] != 0 ? "m" : " ");
    control<QLabel>(panel_id::kFirmwareLine)->setText(QString::fromStdString(text));
}

void BoardPanel::SetSoftwareVersion(const QString& version)
{
    control<QLabel>(panel_id::kSoftwareLine)->setText(QStringLiteral("SW %1").arg(version));
}

void BoardPanel::SerialNumberRcvd(const SerialNumberRecord& record)
{
    std::string text = "HW ";
    for (std::size_t i = 3; i < record.size(); ++i)
        text += strprintf("%02X", record[i]);
    control<QLabel>(panel_id::kHardwareLine)->setText(QString::fromStdString(text));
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

void BoardPanel::readBack()
{
    m_pMainDlg->ReadRows(m_chip);
    m_pMainDlg->ReadDirty(m_chip);
    readBackDone(m_pMainDlg->getAutoSynthBand(m_chip));
}

void BoardPanel::ReadChipRows()
{
    m_pMainDlg->ReadRows(m_chip);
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
        readBack();
        break;
    case panel_id::kSave:
    case panel_id::kSaveCommand:
        m_pMainDlg->SaveToNVRAM(m_chip);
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
