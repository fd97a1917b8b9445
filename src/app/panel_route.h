#pragma once

#include "link/board_listener.h"

namespace pelmora {

class BoardPanel;
class CPelmoraClient;

// Hands one board's command results to its panel; a lost controller closes
// the panel's window and every window opened from it.
class PanelRoute final : public BoardListener {
public:
    explicit PanelRoute(BoardPanel& panel) : m_panel(panel) {}

    // A window that gets the board's analog records as well; null for none.
    void setMonitor(CPelmoraClient* monitor) { m_monitor = monitor; }

    void ChipRowsRcvd(const RowImage& rows) override;
    void DirtyRcvd(bool dirty) override;
    void SerialNumberRcvd(const SerialNumberRecord& record) override;
    void FirmwareVersionRcvd(const FirmwareVersionRecord& record) override;
    void ADValuesRcvd(const ADRecord& record) override;
    void ConnectionLost() override;

private:
    BoardPanel& m_panel;
    CPelmoraClient* m_monitor = nullptr;
};

} // namespace pelmora
