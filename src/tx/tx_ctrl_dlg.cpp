#include "tx_ctrl_dlg.h"

#include "widgets/board_panel_template.h"

namespace pelmora {

TxCtrlDlg::TxCtrlDlg(TraceSink& traces, QWidget* owner)
    : BoardPanel(eCT_TX, boardPanelTemplate(108, "Tx Controls", {}), traces, owner)
{
}

} // namespace pelmora
