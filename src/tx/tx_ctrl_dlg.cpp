// SPDX-License-Identifier: MIT
#include "tx_ctrl_dlg.h"

#include "tx/tx_panel_template.h"
#include "video/advanced_video.h"

#include <QRadioButton>

namespace pelmora {

TxCtrlDlg::TxCtrlDlg(MorvaneAPI& videoApi, Prompter& prompter, TraceSink& traces, QWidget* owner)
    : BoardPanel(eCT_TX, txPanelTemplate(), kTxPanelTraits, prompter, traces, owner), m_videoApi(videoApi),
      m_prompter(prompter)
{
    // The window exists from construction on, so the panel starts from the
    // normal-operation values itself.
    SetNormalOpConstants();

    constexpr bool inverted = true;
    TxRegisterFields& f = m_fields;
    startUp(
        {
            ListSetting{&m_ifFilterQGroup, tx_id::kIfFilterQTrackbar, tx_id::kIfFilterQList, inverted, 1,
                        kIfFilterQTable, &f.ifFilterQ, nullptr, "Invalid IF Filter Q value encountered"},
            ListSetting{&m_ifAttenGroup, tx_id::kIfAttenTrackbar, tx_id::kIfAttenList, inverted, 5,
                        kIfAttenTable, &f.ifAtten, nullptr, "Invalid IF Attenuation value encountered"},
            RadioPair{tx_id::kFmOn, tx_id::kFmOff, &f.fmOn},
            SynthSettings{},
        },
        {&f.synthFreq, &f.synthBand, &f.autoBand});
}

void TxCtrlDlg::SetNormalOpConstants()
{
    pelmora::SetNormalOpConstants(m_fields);
}

void TxCtrlDlg::MapRegsToRows()
{
    pelmora::MapRegsToRows(m_fields, m_sendImage);
}

void TxCtrlDlg::MapRowsToRegs(std::span<const std::uint8_t> rows)
{
    pelmora::MapRowsToRegs(rows, m_fields);
}

// "Auto" is left as it is.
void TxCtrlDlg::showPower()
{
    const bool on = powerDownClear(txFieldTable(), m_fields);
    setRadioChecked(tx_id::kPowerOn, on);
    setRadioChecked(tx_id::kPowerOff, !on);
}

void TxCtrlDlg::onCommand(int id)
{
    if (id == tx_id::kAdvancedVideo) {
        AdvancedVideo video(m_videoApi, m_prompter, this);
        (void)video.exec(); // Exit and Escape have done their work by the time it returns
        return;
    }
    if (id != tx_id::kPowerOn && id != tx_id::kPowerOff) {
        if (id != tx_id::kPowerAuto)
            BoardPanel::onCommand(id);
        return;
    }
    if (control<QRadioButton>(id)->isChecked()) {
        setRadioChecked(id == tx_id::kPowerOn ? tx_id::kPowerOff : tx_id::kPowerOn, false);
        setRadioChecked(tx_id::kPowerAuto, false);
        setPowerDown(txFieldTable(), m_fields, id == tx_id::kPowerOff);
    }
    CommitFields();
}

} // namespace pelmora
