// SPDX-License-Identifier: MIT
#include "rx_ctrl_dlg.h"

#include "rx/agc_debug.h"
#include "rx/rx_panel_template.h"
#include "widgets/led.h"

#include <QCheckBox>
#include <QLabel>

namespace pelmora {

// Sets up the receiver panel on top of BoardPanel and supplies the parts that depend on the
// receiver's registers. The constructor loads the normal-operation values into m_fields, prepares
// the lamps and the power box, then hands startUp() a list tying control ids to tables and to
// addresses inside m_fields. The Map functions carry the values between m_fields and the row
// images. Commands go to BoardPanel except two, the AGC button and the power box, which
// onCommand() handles itself.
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
    // The colours are set although the mode is Disabled, so each lamp already has its own.
    for (const auto& lamp : videoLamps)
        control<CLed>(lamp.id)->SetLed(lamp.colour, LedMode::Disabled, LedShape::Round);
    control<QLabel>(rx_id::kErrorCount)->setText(QStringLiteral("0"));
    setAccessibleLabel(rx_id::kErrorCount, QStringLiteral("Error Count"));
    // A starting state only; showPower() replaces it with what the fields say.
    control<QCheckBox>(rx_id::kRxPower)->setChecked(true);
    // The store belongs to the panel and is fed whether or not the AGC window is open, so the
    // window has values to show as soon as it is built.
    setAgcUpdate([this](const ADRecord& record) { m_agcStore.update(record); });

    // The entries below keep addresses of these members, so m_fields has to stay in place for as
    // long as the panel uses them.
    RxRegisterFields& f = m_fields;
    // An entry joins the controls of one setting to its register field, so its ids must match
    // those in rxPanelTemplate(). The two fine attenuators share kAttenFineTable but have their
    // own fields. BB attenuation is the one list that spreads its value over two fields, and it
    // has no invalidMessage. SynthSettings carries no ids here; its three fields follow the list
    // as the last argument.
    startUp(
        {
            ListSetting{.group = &m_ifFilterQGroup,
                        .trackbar = rx_id::kIfFilterQTrackbar,
                        .list = rx_id::kIfFilterQList,
                        .inverted = true,
                        .tickSpacing = 1,
                        .table = kIfFilterQTable,
                        .field = &f.ifFilterQ,
                        .invalidMessage = "Invalid IF Filter Q Command Encountered"},
            ListSetting{.group = &m_ifAttenGroup,
                        .trackbar = rx_id::kIfAttenTrackbar,
                        .list = rx_id::kIfAttenList,
                        .inverted = true,
                        .tickSpacing = 5,
                        .table = kIfAttenTable,
                        .field = &f.ifAtten,
                        .invalidMessage = "Invalid IF Attenuation Command Encountered"},
            RadioPair{.on = rx_id::kAm, .off = rx_id::kIChannel, .field = &f.amSelect},
            RadioPair{.on = rx_id::kFm, .off = rx_id::kQChannel, .field = &f.fmSelect},
            SynthSettings{},
            // A stage pair without an entry is neither shown nor reported.
            ListSetting{.group = &m_bbAttenGroup,
                        .trackbar = rx_id::kBbAttenTrackbar,
                        .list = rx_id::kBbAttenList,
                        .table = kBbAttenTable,
                        .field = &f.bbAttenStage1,
                        .secondField = &f.bbAttenStage2},
            ListSetting{.group = &m_iAttenFineGroup,
                        .trackbar = rx_id::kIAttenFineTrackbar,
                        .list = rx_id::kIAttenFineList,
                        .table = kAttenFineTable,
                        .field = &f.iAttenFine,
                        .invalidMessage = "Invalid BB I Channel Attenuation Command Encountered"},
            ListSetting{.group = &m_qAttenFineGroup,
                        .trackbar = rx_id::kQAttenFineTrackbar,
                        .list = rx_id::kQAttenFineList,
                        .table = kAttenFineTable,
                        .field = &f.qAttenFine,
                        .invalidMessage = "Invalid BB Q Channel Attenuation Command Encountered"},
            ListSetting{.group = &m_bbFilterHiGroup,
                        .trackbar = rx_id::kBbFilterHiTrackbar,
                        .list = rx_id::kBbFilterHiList,
                        .table = kBbFilterHiTable,
                        .field = &f.bbFilterHi,
                        .invalidMessage = "Invalid BB Bandwidth Command Encountered"},
            ListSetting{.group = &m_bbFilterLoGroup,
                        .trackbar = rx_id::kBbFilterLoTrackbar,
                        .list = rx_id::kBbFilterLoList,
                        .table = kBbFilterLoTable,
                        .field = &f.bbFilterLo,
                        .invalidMessage = "Invalid BB Low Freq. Corner Command Encountered"},
            RadioPair{.on = rx_id::kBbShort, .off = rx_id::kBbOpen, .field = &f.bbShort},
        },
        {&f.synthFreq, &f.synthBand, &f.autoBand});
}

void RxCtrlDlg::SetNormalOpConstants()
{
    // The pelmora:: is needed here and in the two mappings below: unqualified, the name would find
    // this member, which takes no such arguments.
    pelmora::SetNormalOpConstants(m_fields);
}

void RxCtrlDlg::MapRegsToRows()
{
    // Fills the send image from the fields, so the fields must be up to date first.
    pelmora::MapRegsToRows(m_fields, m_sendImage, m_traces);
}

void RxCtrlDlg::MapRowsToRegs(std::span<const std::uint8_t> rows)
{
    // The reverse direction: overwrites the fields from rows; the controls are not touched here.
    pelmora::MapRowsToRegs(rows, m_fields);
}

void RxCtrlDlg::showPower()
{
    // The box shows the opposite of power-down: it is checked when powerDownClear() holds for the
    // current fields.
    control<QCheckBox>(rx_id::kRxPower)->setChecked(powerDownClear(rxFieldTable(), m_fields));
}

void RxCtrlDlg::onCommand(int id)
{
    if (id == rx_id::kAgc) {
        // The window lives on the stack for the length of exec(), and its destructor takes it out
        // of the store before this handler returns.
        agcDebug window(m_agcStore, this);
        (void)window.exec(); // "Close" is its only way out
        return;
    }
    // Everything but the power box is left to the base class, which handles the controls both
    // panels share and those listed in startUp().
    if (id != rx_id::kRxPower) {
        BoardPanel::onCommand(id);
        return;
    }
    // Inverted, since the box means power on: unchecking it passes true and sets power-down. The
    // fields have to change before CommitFields(), or the old state would be committed.
    setPowerDown(rxFieldTable(), m_fields, !control<QCheckBox>(rx_id::kRxPower)->isChecked());
    CommitFields();
}

} // namespace pelmora
