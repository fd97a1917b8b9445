// SPDX-License-Identifier: MIT
#include "rx_ctrl_dlg.h"

#include "rx/agc_debug.h"
#include "rx/rx_panel_template.h"
#include "widgets/led.h"

#include <QCheckBox>
#include <QLabel>

namespace pelmora {

RxCtrlDlg::RxCtrlDlg(Prompter& prompter, TraceSink& traces, QWidget* owner)
    : BoardPanel(eCT_RX, rxPanelTemplate(), kRxPanelTraits, prompter, traces, owner), m_traces(traces)
{
    // The window exists from construction on, so the panel starts from the
    // normal-operation values itself.
    SetNormalOpConstants();

    // The hidden video status lamps are set once.
    const struct {
        int id;
        LedColor colour;
    } videoLamps[] = {{rx_id::kVideoHdLamp, LedColor::Blue},
                      {rx_id::kVideoSdLamp, LedColor::Green},
                      {rx_id::kVideoLokLamp, LedColor::Yellow},
                      {rx_id::kVideoLerLamp, LedColor::Red}};
    for (const auto& lamp : videoLamps)
        control<CLed>(lamp.id)->SetLed(lamp.colour, LedMode::Disabled, LedShape::Round);
    control<QLabel>(rx_id::kErrorCount)->setText(QStringLiteral("0"));
    setAccessibleLabel(rx_id::kErrorCount, QStringLiteral("Error Count"));
    control<QCheckBox>(rx_id::kRxPower)->setChecked(true);
    setAgcUpdate([this](const ADRecord& record) { m_agcStore.update(record); });

    constexpr bool inverted = true;
    RxRegisterFields& f = m_fields;
    startUp(
        {
            ListSetting{&m_ifFilterQGroup, rx_id::kIfFilterQTrackbar, rx_id::kIfFilterQList, inverted, 1,
                        kIfFilterQTable, &f.ifFilterQ, nullptr, "Invalid IF Filter Q Command Encountered"},
            ListSetting{&m_ifAttenGroup, rx_id::kIfAttenTrackbar, rx_id::kIfAttenList, inverted, 5,
                        kIfAttenTable, &f.ifAtten, nullptr, "Invalid IF Attenuation Command Encountered"},
            RadioPair{rx_id::kAm, rx_id::kIChannel, &f.amSelect},
            RadioPair{rx_id::kFm, rx_id::kQChannel, &f.fmSelect},
            SynthSettings{},
            // A stage pair without an entry is neither shown nor reported.
            ListSetting{&m_bbAttenGroup, rx_id::kBbAttenTrackbar, rx_id::kBbAttenList, !inverted, 0,
                        kBbAttenTable, &f.bbAttenStage1, &f.bbAttenStage2, nullptr},
            ListSetting{&m_iAttenFineGroup, rx_id::kIAttenFineTrackbar, rx_id::kIAttenFineList, !inverted, 0,
                        kAttenFineTable, &f.iAttenFine, nullptr,
                        "Invalid BB I Channel Attenuation Command Encountered"},
            ListSetting{&m_qAttenFineGroup, rx_id::kQAttenFineTrackbar, rx_id::kQAttenFineList, !inverted, 0,
                        kAttenFineTable, &f.qAttenFine, nullptr,
                        "Invalid BB Q Channel Attenuation Command Encountered"},
            ListSetting{&m_bbFilterHiGroup, rx_id::kBbFilterHiTrackbar, rx_id::kBbFilterHiList, !inverted, 0,
                        kBbFilterHiTable, &f.bbFilterHi, nullptr, "Invalid BB Bandwidth Command Encountered"},
            ListSetting{&m_bbFilterLoGroup, rx_id::kBbFilterLoTrackbar, rx_id::kBbFilterLoList, !inverted, 0,
                        kBbFilterLoTable, &f.bbFilterLo, nullptr,
                        "Invalid BB Low Freq. Corner Command Encountered"},
            RadioPair{rx_id::kBbShort, rx_id::kBbOpen, &f.bbShort},
        },
        {&f.synthFreq, &f.synthBand, &f.autoBand});
}

void RxCtrlDlg::SetNormalOpConstants()
{
    pelmora::SetNormalOpConstants(m_fields);
}

void RxCtrlDlg::MapRegsToRows()
{
    pelmora::MapRegsToRows(m_fields, m_sendImage, m_traces);
}

void RxCtrlDlg::MapRowsToRegs(std::span<const std::uint8_t> rows)
{
    pelmora::MapRowsToRegs(rows, m_fields);
}

void RxCtrlDlg::showPower()
{
    control<QCheckBox>(rx_id::kRxPower)->setChecked(powerDownClear(rxFieldTable(), m_fields));
}

void RxCtrlDlg::onCommand(int id)
{
    if (id == rx_id::kAgc) {
        agcDebug window(m_agcStore, this);
        (void)window.exec(); // "Close" is its only way out
        return;
    }
    if (id != rx_id::kRxPower) {
        BoardPanel::onCommand(id);
        return;
    }
    setPowerDown(rxFieldTable(), m_fields, !control<QCheckBox>(rx_id::kRxPower)->isChecked());
    CommitFields();
}

} // namespace pelmora
