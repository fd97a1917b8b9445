#include "rx_ctrl_dlg.h"

#include "widgets/board_panel_template.h"

namespace pelmora {

RxCtrlDlg::RxCtrlDlg(TraceSink& traces, QWidget* owner)
    : BoardPanel(eCT_RX, boardPanelTemplate(107, "Rx Controls", {}), traces, owner)
{
}

} // namespace pelmora
