// SPDX-License-Identifier: MIT
#include "panel_sync.h"

#include "base/change_observer.h"
#include "panel/board_panel.h"
#include "panel/panel_host.h"

#include <QScopedValueRollback>

namespace pelmora {

void PanelSync::syncClicked(BoardPanel& from)
{
    const ScopedChangeSource source(ChangeSource::Sync);
    const int state = from.syncChecked() ? 1 : 0;
    for (ChipType chip : {eCT_RX, eCT_TX})
        if (BoardPanel* panel = m_host.panel(chip))
            panel->SyncChanged(state);
    if (state != 0)
        from.onSynthFreqListChanged();
}

void PanelSync::planShown(const BoardPanel& from, PlanId plan)
{
    if (from.syncChecked())
        if (BoardPanel* panel = other(from))
            panel->SelectPlan(plan);
}

// The echo: each panel hands a channel chosen on it to the other, so the
// other's hand-off comes back and the first board is sent the channel again.
// Here it comes back once and is handed on no further.
void PanelSync::channelSent(BoardPanel& from)
{
    if (m_channelGoingRound || !from.syncChecked())
        return;
    const QScopedValueRollback goingRound(m_channelGoingRound, true);
    const ScopedChangeSource source(ChangeSource::Sync);
    const PlanId plan = from.checkedPlan();
    const int index = from.listedChannel();
    if (BoardPanel* to = other(from)) {
        to->followChannel(plan, index);
        if (to->syncChecked()) {
            from.followChannel(plan, index); // the echo
            tellChosen(plan, index);
        }
    }
    tellChosen(plan, index);
}

BoardPanel* PanelSync::other(const BoardPanel& panel) const
{
    return m_host.panel(panel.chipType() == eCT_RX ? eCT_TX : eCT_RX);
}

// Told once for each panel that handed the channel on.
void PanelSync::tellChosen(PlanId plan, int index)
{
    const std::span<const Channel> channels = planTable(plan).channels;
    if (index >= 0 && index < static_cast<int>(channels.size()))
        m_host.syncedChannelChosen(channels[static_cast<std::size_t>(index)]);
}

} // namespace pelmora
