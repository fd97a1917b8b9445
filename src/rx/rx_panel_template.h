// SPDX-License-Identifier: MIT
#pragma once

#include "ui/dialog_template.h"
#include "panel/panel_settings.h"

namespace pelmora {

// How the receiver panel differs from the transmitter panel.
extern const BoardPanelTraits kRxPanelTraits;

// Dialog 107, "Rx Controls".
[[nodiscard]] DialogTemplate rxPanelTemplate();

} // namespace pelmora
