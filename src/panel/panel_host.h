// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/channel_plans.h"

#include <cstdint>
#include <optional>

namespace pelmora {

class BoardPanel;
class PanelSync;

// The main window's controller commands as the panels see them. Panels never
// touch a controller themselves.
class PanelHost {
public:
    virtual ~PanelHost() = default;
    // The reads say whether a valid reply came, the writes whether their
    // report went out; each reports its own failure.
    virtual bool ReadRows(ChipType chip) = 0;
    virtual bool SendRows(ChipType chip, const SendImage& rows) = 0;
    virtual void SaveToNVRAM(ChipType chip) = 0;
    virtual void ReloadRows(ChipType chip) = 0;
    virtual bool ReadDirty(ChipType chip) = 0;
    // Nothing after a failed read.
    virtual std::optional<std::uint16_t> getAutoSynthBand(ChipType chip) = 0;
    virtual bool setAutoSynthBand(ChipType chip, std::uint8_t value) = 0;
    virtual std::uint16_t getResetCount(ChipType chip) = 0;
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
