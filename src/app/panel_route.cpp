#include "panel_route.h"

#include "panel/board_panel.h"

namespace pelmora {

void PanelRoute::ChipRowsRcvd(const RowImage& rows)
{
    m_panel.ChipRowsRcvd(rows);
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
    m_panel.ADValuesRcvd(record);
    if (m_monitor)
        m_monitor->ADValuesRcvd(record);
}

void PanelRoute::ConnectionLost()
{
    m_panel.boardLost();
}

} // namespace pelmora
