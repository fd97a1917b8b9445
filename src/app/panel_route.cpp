// SPDX-License-Identifier: MIT
#include "panel_route.h"

#include "base/clock.h"
#include "panel/board_panel.h"

#include <algorithm>

namespace pelmora {

// Passes a board's results to its panel and observers, and judges from the analog records whether
// the board is quiet. Each record restarts the age that checkRecordAge() measures; a record or an
// attachment ends the quiet state, and old age or a lost connection begins it. setQuiet() reports
// only changes.
PanelRoute::PanelRoute(BoardPanel& panel, const Clock& clock)
    : m_panel(panel), m_clock(clock), m_lastRecordMs(clock.nowMs())
{
}

void PanelRoute::checkRecordAge()
{
    // With the last record at 5000 ms, a check at 5999 returns and one at 6000 marks the readouts
    // old.
    if (m_quiet || m_clock.nowMs() - m_lastRecordMs < kRecordsOldAfterMs)
        return;
    m_panel.analogValuesOld();
    setQuiet(true);
}

void PanelRoute::boardAttached()
{
    m_lastRecordMs = m_clock.nowMs();
    setQuiet(false);
}

void PanelRoute::setQuiet(bool quiet)
{
    if (quiet == m_quiet)
        return;
    m_quiet = quiet;
    if (m_quietHandler)
        m_quietHandler(quiet);
}

void PanelRoute::ChipRowsRcvd(const RowImage& rows)
{
    if (m_readBack) {
        SendImage held{};
        // Copies just the leading rows that fill a SendImage, so a RowImage must be at least that
        // long.
        std::copy_n(rows.begin(), held.size(), held.begin());
        m_readBack(held, std::nullopt);
    }
    m_panel.ChipRowsRcvd(rows);
}

void PanelRoute::AutoBandRcvd(std::uint16_t flag)
{
    if (m_readBack)
        m_readBack(std::nullopt, flag != 0 ? 1 : 0);
}

void PanelRoute::DirtyRcvd(bool dirty)
{
    m_panel.DirtyRcvd(dirty);
}

void PanelRoute::SerialNumberRcvd(const SerialNumberRecord& record)
{
    m_panel.SerialNumberRcvd(record);
}

void PanelRoute::FirmwareVersionRcvd(const FirmwareVersionRecord& record)
{
    m_panel.FirmwareVersionRcvd(record);
}

void PanelRoute::ADValuesRcvd(const ADRecord& record)
{
    m_lastRecordMs = m_clock.nowMs();
    setQuiet(false);
    m_panel.ADValuesRcvd(record);
    if (m_monitor)
        m_monitor->ADValuesRcvd(record);
    if (m_records)
        m_records->recordRcvd(m_panel.chipType(), record);
}

// Nothing the panel shows comes from a live board any more, should it be
// shown again before the board answers.
void PanelRoute::ConnectionLost()
{
    m_panel.boardLost();
    m_panel.analogValuesOld();
    // From here checkRecordAge() returns at once, until a record or boardAttached() ends the quiet
    // state.
    setQuiet(true);
}

} // namespace pelmora
