// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <memory>

class QWidget;

namespace pelmora {

class Prompter;
class RegisterEditor;
class RegisterEditorOwner;

// The editor of the chip's class: CRxRegDlg or TxRegDlg.
[[nodiscard]] std::unique_ptr<RegisterEditor> makeRegisterEditor(ChipType chip, RegisterEditorOwner& owner,
                                                                 const SendImage& sendImage,
                                                                 const RowImage& readout, Prompter& prompter,
                                                                 QWidget* parent);

// A panel's "Advanced": runs a new editor modally on copies of the panel's
// send image and last readout. `openEditor` points at it while it runs, so
// rows read meanwhile can go to its ShowReadout; on return the editor is
// gone and `openEditor` is null again, ready for the panel's read-back.
void runRegisterEditor(ChipType chip, RegisterEditorOwner& owner, const SendImage& sendImage,
                       const RowImage& readout, Prompter& prompter, QWidget* parent,
                       RegisterEditor*& openEditor);

} // namespace pelmora
