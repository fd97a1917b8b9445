// SPDX-License-Identifier: MIT
// Profiles: the panel's settings out to a file and back.
#include "board_panel.h"

#include "base/change_observer.h"
#include "link/controller_session.h"

namespace pelmora {

BoardProfile BoardPanel::profile() const
{
    return {m_chip, m_serial, m_sendImage, *m_synth.autoBand};
}

// The chip gets the profile's rows exactly, spare bits too; the controls
// then show them as a read-back would.
void BoardPanel::loadProfile(const BoardProfile& profile, std::function<void(bool took)> took)
{
    commitSettings(profile.rows, profile.autoBand, ChangeSource::Profile, std::move(took));
}

void BoardPanel::commitSettings(const SendImage& rows, std::uint8_t autoBand, ChangeSource source,
                                std::function<void(bool took)> took)
{
    const ScopedChangeSource scope(source);
    ControllerSession& session = m_pMainDlg->session();
    ControllerSession::WriteCheck check(session);
    session.SendRows(m_chip, rows);
    session.setAutoSynthBand(m_chip, autoBand); // sent after a failure too
    showCommitted(rows, autoBand);
    if (took)
        check.then(std::move(took));
}

void BoardPanel::showCommitted(const SendImage& rows, std::optional<std::uint8_t> autoBand)
{
    MapRowsToRegs(rows);
    ShowFields();
    if (autoBand) {
        *m_synth.autoBand = *autoBand;
        showAutoBand(*autoBand != 0);
    }
    m_sendImage = rows;
    setSaveReloadEnabled(true);
    chipHolds(rows);
    m_pMainDlg->channelShown(m_chip);
    emit profileChanged();
}

} // namespace pelmora
