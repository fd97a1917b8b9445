// SPDX-License-Identifier: MIT
#pragma once

#include "chip/channel_plans.h"

namespace pelmora {

class BoardPanel;
class PanelHost;

// The one owner of "Sync": while it is checked, the two panels stay on one
// plan and channel. A panel tells it what was done there; it brings the other
// panel along and tells the host of each channel that went to both boards.
class PanelSync {
public:
    // Finds the panels through the host, which owns this.
    explicit PanelSync(PanelHost& host) : m_host(host) {}

    // "Sync" clicked on `from`: both boxes take its state, and checking it
    // brings the other panel to from's channel.
    void syncClicked(BoardPanel& from);
    // `from` shows a plan, chosen there or read back: the other panel shows
    // it too, with its first channel, and sends nothing.
    void planShown(const BoardPanel& from, PlanId plan);
    // `from` has just sent the channel chosen in its list.
    void channelSent(BoardPanel& from);

private:
    [[nodiscard]] BoardPanel* other(const BoardPanel& panel) const;
    void tellChosen(PlanId plan, int index);

    PanelHost& m_host;
    // True while a channel goes round both panels: one chosen meanwhile (in
    // a message box's loop) stays on its own panel.
    bool m_channelGoingRound = false;
};

} // namespace pelmora
