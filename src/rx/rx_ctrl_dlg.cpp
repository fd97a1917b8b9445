// SPDX-License-Identifier: MIT
#include "rx_ctrl_dlg.h"

#include "rx/agc_debug.h"
#include "rx/rx_panel_template.h"
#include "widgets/led.h"

#include <QCheckBox>
#include <QLabel>

namespace pelmora {

bool RxCtrlDlg::s_rxSyncArmed = true;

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
    } videoLamps[] = {
        {1136, LedColor::Blue}, {1137, LedColor::Green}, {1139, LedColor::Yellow}, {1141, LedColor::Red}};
    for (const auto& lamp : videoLamps)
        control<CLed>(lamp.id)->SetLed(lamp.colour, LedMode::Disabled, LedShape::Round);
    control<QLabel>(1143)->setText(QStringLiteral("0"));
    setAccessibleLabel(1143, QStringLiteral("Error Count"));
    control<QCheckBox>(kRxPower)->setChecked(true);
    setAgcUpdate([this](const ADRecord& record) { m_agcStore.update(record); });

    constexpr bool inverted = true;
    RxRegisterFields& f = m_fields;
    startUp(
        {
            ListSetting{&m_ifFilterQGroup, 1040, 1044, inverted, 1, kIfFilterQTable, &f.ifFilterQ, nullptr,
                        "Invalid IF Filter Q Command Encountered"},
            ListSetting{&m_ifAttenGroup, 1042, 1045, inverted, 5, kIfAttenTable, &f.ifAtten, nullptr,
                        "Invalid IF Attenuation Command Encountered"},
            RadioPair{1046, 1047, &f.amSelect},
            RadioPair{1048, 1049, &f.fmSelect},
            SynthSettings{},
            // A stage pair without an entry is neither shown nor reported.
            ListSetting{&m_bbAttenGroup, 1058, 1059, !inverted, 0, kBbAttenTable, &f.bbAttenStage1,
                        &f.bbAttenStage2, nullptr},
            ListSetting{&m_iAttenFineGroup, 1060, 1061, !inverted, 0, kAttenFineTable, &f.iAttenFine, nullptr,
                        "Invalid BB I Channel Attenuation Command Encountered"},
            ListSetting{&m_qAttenFineGroup, 1062, 1063, !inverted, 0, kAttenFineTable, &f.qAttenFine, nullptr,
                        "Invalid BB Q Channel Attenuation Command Encountered"},
            ListSetting{&m_bbFilterHiGroup, 1064, 1065, !inverted, 0, kBbFilterHiTable, &f.bbFilterHi,
                        nullptr, "Invalid BB Bandwidth Command Encountered"},
            ListSetting{&m_bbFilterLoGroup, 1066, 1067, !inverted, 0, kBbFilterLoTable, &f.bbFilterLo,
                        nullptr, "Invalid BB Low Freq. Corner Command Encountered"},
            RadioPair{1068, 1069, &f.bbShort},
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
    control<QCheckBox>(kRxPower)->setChecked(powerDownClear(rxFieldTable(), m_fields));
}

void RxCtrlDlg::onCommand(int id)
{
    if (id == kAgc) {
        agcDebug window(m_agcStore, this);
        (void)window.exec(); // "Close" is its only way out
        return;
    }
    if (id != kRxPower) {
        BoardPanel::onCommand(id);
        return;
    }
    setPowerDown(rxFieldTable(), m_fields, !control<QCheckBox>(kRxPower)->isChecked());
    CommitFields();
}

} // namespace pelmora
