// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/channel_plans.h"

namespace pelmora {

class BoardPanel;
class ControllerSession;
class PanelSync;

// What the panels need of the main window. Panels never open a controller:
// they run the command set on the main window's device session.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    // The controller commands; each reports its own failures.
    virtual ControllerSession& session() = 0;
    // A board's panel; null before the panels are made.
    virtual BoardPanel* panel(ChipType chip) = 0;
    // What keeps the two panels on one channel; the host owns it.
    virtual PanelSync& panelSync() = 0;
    // A channel chosen with "Sync" on has gone to both boards (PanelSync tells).
    virtual void syncedChannelChosen(const Channel&) {}
    // The panel's channel may have moved, or its "Sync" box changed: after
    // rows went to its chip or came from it and are shown.
    virtual void channelShown(ChipType) {}
};

} // namespace pelmora
