// SPDX-License-Identifier: MIT
#pragma once

#include "panel/panel_settings.h"
#include "ui/dialog_template.h"

#include <vector>

namespace pelmora {

// A board panel's window, 683 x 481 dialog units: the block diagram, then the
// controls both panels carry at the same places (the synthesizer with its
// plans and Sync, the status column, the buttons and identity lines), then
// the board's own controls on their stages.
[[nodiscard]] DialogTemplate boardPanelTemplate(int dialogId, const QString& caption, const QString& picture,
                                                const BoardPanelIds& ids,
                                                std::vector<ControlSpec> boardControls);

} // namespace pelmora
