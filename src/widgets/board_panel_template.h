#pragma once

#include "ui/dialog_template.h"

namespace pelmora {

// A board panel's window: the controls both panels carry (buttons, "Sync",
// identity lines) followed by the board's own controls.
[[nodiscard]] DialogTemplate boardPanelTemplate(int dialogId, const QString& caption,
                                                std::vector<ControlSpec> boardControls);

} // namespace pelmora
