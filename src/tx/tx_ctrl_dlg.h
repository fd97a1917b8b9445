// SPDX-License-Identifier: MIT
#pragma once

#include "chip/tx_register_fields.h"
#include "panel/board_panel.h"
#include "tx/tx_panel_template.h"

namespace pelmora {

class MorvaneAPI;

// The transmitter control panel, dialog 108.
class TxCtrlDlg : public BoardPanel {
    Q_OBJECT

public:
    // videoApi: what the video skew dialog talks to the board through.
    TxCtrlDlg(MorvaneAPI& videoApi, Prompter& prompter, TraceSink& traces, QWidget* owner);

    void SetNormalOpConstants() override;

protected:
    void MapRegsToRows() override;
    void MapRowsToRegs(std::span<const std::uint8_t> rows) override;
    void showPower() override;
    void onCommand(int id) override;

private:
    MorvaneAPI& m_videoApi;
    Prompter& m_prompter;
    TxRegisterFields m_fields;
    CSliderGroup m_ifFilterQGroup;
    CSliderGroup m_ifAttenGroup;
};

} // namespace pelmora
