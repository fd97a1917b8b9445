// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"
#include "panel/panel_settings.h"

namespace pelmora {

// How the transmitter panel differs from the receiver panel.
extern const BoardPanelTraits kTxPanelTraits;

// Dialog 108, "Tx Controls".
[[nodiscard]] DialogTemplate txPanelTemplate();

} // namespace pelmora
