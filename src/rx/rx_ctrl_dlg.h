// SPDX-License-Identifier: MIT
#pragma once

#include "chip/agc_store.h"
#include "chip/rx_register_fields.h"
#include "panel/board_panel.h"
#include "rx/rx_panel_template.h"

namespace pelmora {

// The receiver control panel, dialog 107.
class RxCtrlDlg : public BoardPanel {
    Q_OBJECT

public:
    RxCtrlDlg(Prompter& prompter, TraceSink& traces, QWidget* owner);

    void SetNormalOpConstants() override;

    // What the AGC debug window shows, gathered from every analog record.
    [[nodiscard]] const AgcStore& agcStore() const { return m_agcStore; }

protected:
    void MapRegsToRows() override;
    void MapRowsToRegs(std::span<const std::uint8_t> rows) override;
    void showPower() override;
    void onCommand(int id) override;

private:
    TraceSink& m_traces;
    RxRegisterFields m_fields;
    CSliderGroup m_ifFilterQGroup;
    CSliderGroup m_ifAttenGroup;
    CSliderGroup m_bbAttenGroup;
    CSliderGroup m_iAttenFineGroup;
    CSliderGroup m_qAttenFineGroup;
    CSliderGroup m_bbFilterHiGroup;
    CSliderGroup m_bbFilterLoGroup;
    AgcStore m_agcStore;
};

} // namespace pelmora
