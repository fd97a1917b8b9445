#pragma once

#include "widgets/board_panel.h"

namespace pelmora {

// The receiver control panel.
class RxCtrlDlg : public BoardPanel {
    Q_OBJECT

public:
    RxCtrlDlg(TraceSink& traces, QWidget* owner);
};

} // namespace pelmora
