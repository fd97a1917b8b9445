// SPDX-License-Identifier: MIT
#pragma once

namespace pelmora {

class BoardPanel;
class ProfileFiles;

// The panel's context menu: "Save Profile...", "Load Profile..." and
// "Register Diff...", above the zoom's entries. The actions belong to the
// panel, so they go with it.
void installPanelMenu(BoardPanel& panel, ProfileFiles& profiles);

} // namespace pelmora
