// SPDX-License-Identifier: MIT
#include "regedit/run_register_editor.h"

#include "regedit/rx_reg_dlg.h"
#include "regedit/tx_reg_dlg.h"

namespace pelmora {

// Creates the editor class that fits the chip, with the receiver's for anything but eCT_TX, and
// runs it modally while the caller's pointer gives access to it.
std::unique_ptr<RegisterEditor> makeRegisterEditor(ChipType chip, RegisterEditorOwner& owner,
                                                   const SendImage& sendImage, const RowImage& readout,
                                                   Prompter& prompter, QWidget* parent)
{
    if (chip == eCT_TX)
        return std::make_unique<TxRegDlg>(owner, sendImage, readout, prompter, parent);
    return std::make_unique<CRxRegDlg>(owner, sendImage, readout, prompter, parent);
}

void runRegisterEditor(ChipType chip, RegisterEditorOwner& owner, const SendImage& sendImage,
                       const RowImage& readout, Prompter& prompter, QWidget* parent,
                       RegisterEditor*& openEditor)
{
    const std::unique_ptr<RegisterEditor> editor =
        makeRegisterEditor(chip, owner, sendImage, readout, prompter, parent);
    // Set before exec, which blocks until the dialog closes; readouts arriving meanwhile need the
    // pointer.
    openEditor = editor.get();
    editor->exec();
    // Cleared while the editor still exists, as it is destroyed on return.
    openEditor = nullptr;
}

} // namespace pelmora
