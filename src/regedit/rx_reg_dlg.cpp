// SPDX-License-Identifier: MIT
#include "regedit/rx_reg_dlg.h"

namespace pelmora {

// Binds the shared register editor to the receiver's variant; all behaviour, including loading
// defaults, comes from the base.
CRxRegDlg::CRxRegDlg(RegisterEditorOwner& owner, const SendImage& toBeWritten, const RowImage& readout,
                     Prompter& prompter, QWidget* parent)
    : RegisterEditor(registerEditorVariant(eCT_RX), owner, toBeWritten, readout, prompter, parent)
{
}

} // namespace pelmora
