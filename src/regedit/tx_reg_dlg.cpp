// SPDX-License-Identifier: MIT
#include "regedit/tx_reg_dlg.h"

namespace pelmora {

// Binds the shared register editor to the transmitter's variant; the base constructor fills and
// connects all the controls.
TxRegDlg::TxRegDlg(RegisterEditorOwner& owner, const SendImage& toBeWritten, const RowImage& readout,
                   Prompter& prompter, QWidget* parent)
    : RegisterEditor(registerEditorVariant(eCT_TX), owner, toBeWritten, readout, prompter, parent)
{
}

} // namespace pelmora
