// SPDX-License-Identifier: MIT
#include "tx_ctrl_dlg.h"

#include "tx/tx_panel_template.h"
#include "video/advanced_video.h"

#include <QRadioButton>

namespace pelmora {

// Ties the transmitter's controls to one set of register fields, m_fields, which the settings
// given to startUp point into. The constructor fills the fields before startUp is called with
// those pointers. From then on the Map methods carry the fields to the send image and back from
// rows, while onCommand handles the power radios and the video dialog and leaves other commands to
// BoardPanel. The video API and the prompter are held by reference and must outlive the panel.
TxCtrlDlg::TxCtrlDlg(MorvaneAPI& videoApi, Prompter& prompter, TraceSink& traces, QWidget* owner)
    : BoardPanel(eCT_TX, txPanelTemplate(), kTxPanelTraits, prompter, traces, owner), m_videoApi(videoApi),
      m_prompter(prompter)
{
    // The window exists from construction on, so the panel starts from the
    // normal-operation values itself.
    SetNormalOpConstants();

    TxRegisterFields& f = m_fields;
    startUp(
        {
            ListSetting{.group = &m_ifFilterQGroup,
                        .trackbar = tx_id::kIfFilterQTrackbar,
                        .list = tx_id::kIfFilterQList,
                        .inverted = true,
                        .tickSpacing = 1,
                        .table = kIfFilterQTable,
                        .field = &f.ifFilterQ,
                        .invalidMessage = "Invalid IF Filter Q value encountered"},
            ListSetting{.group = &m_ifAttenGroup,
                        .trackbar = tx_id::kIfAttenTrackbar,
                        .list = tx_id::kIfAttenList,
                        .inverted = true,
                        .tickSpacing = 5,
                        .table = kIfAttenTable,
                        .field = &f.ifAtten,
                        .invalidMessage = "Invalid IF Attenuation value encountered"},
            RadioPair{.on = tx_id::kFmOn, .off = tx_id::kFmOff, .field = &f.fmOn},
            SynthSettings{},
        },
        {&f.synthFreq, &f.synthBand, &f.autoBand});
}

void TxCtrlDlg::SetNormalOpConstants()
{
    // The qualifier is needed: the member hides the free function of the same name. The same goes
    // for both Map methods below.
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
    // One on/off answer drives both radios, so exactly one of them is asked to be checked.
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
    // Auto ends here with nothing changed or committed; other ids go to the base panel.
    if (id != tx_id::kPowerOn && id != tx_id::kPowerOff) {
        if (id != tx_id::kPowerAuto)
            BoardPanel::onCommand(id);
        return;
    }
    if (control<QRadioButton>(id)->isChecked()) {
        // The other two radios are cleared by hand: choosing On clears Off and Auto, choosing Off
        // clears On and Auto.
        setRadioChecked(id == tx_id::kPowerOn ? tx_id::kPowerOff : tx_id::kPowerOn, false);
        setRadioChecked(tx_id::kPowerAuto, false);
        setPowerDown(txFieldTable(), m_fields, id == tx_id::kPowerOff);
    }
    // Reached even when the radio is not checked; the fields are then committed as they stand.
    CommitFields();
}

} // namespace pelmora
