#pragma once

#include "widgets/board_panel.h"

namespace pelmora {

// The transmitter control panel.
class TxCtrlDlg : public BoardPanel {
    Q_OBJECT

public:
    TxCtrlDlg(TraceSink& traces, QWidget* owner);
};

} // namespace pelmora
