// SPDX-License-Identifier: MIT
#pragma once

#include "regedit/register_editor.h"

namespace pelmora {

// The transmitter chip's register editor, opened by its panel's "Advanced".
class TxRegDlg final : public RegisterEditor {
    Q_OBJECT

public:
    TxRegDlg(RegisterEditorOwner& owner, const SendImage& toBeWritten, const RowImage& readout,
             Prompter& prompter, QWidget* parent = nullptr);
};

} // namespace pelmora
