// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/analog_readout.h"
#include "panel/panel_ids.h"
#include "panel/panel_settings.h"

#include <QTime>

#include <array>
#include <functional>
#include <span>

namespace pelmora {

class TemplateDialog;

// A panel's temperatures, supply voltages, synthesizer band and lock lamps,
// rewritten from every analog record in the panel's own order. Only what
// changed is repainted.
class StatusDisplay {
public:
    using AgcUpdate = std::function<void(const ADRecord&)>;

    // The static text each of analogReadouts() is shown in, in that order.
    static constexpr std::array<int, kReadoutCount> kReadoutLabels{
        panel_id::kBoardTemperature, panel_id::kBgaTemperature, panel_id::kPower5V,  panel_id::kPower4V0,
        panel_id::kPower3V3,         panel_id::kPower2V7,       panel_id::kPower1V5,
    };

    StatusDisplay(TemplateDialog& panel, int bandTextId, int ageLineId, std::span<const StatusStep> order);

    void update(const ADRecord& record);
    // Every readout, lamps and band too, greyed and read as unavailable, the
    // age line saying when the last record came, until the next update.
    void showOld();
    // Null before the first record.
    [[nodiscard]] QTime lastRecordAt() const { return m_lastRecordAt; }
    // Where the AGC step of the order hands the record; nothing by default.
    void setAgcUpdate(AgcUpdate agcUpdate) { m_agcUpdate = std::move(agcUpdate); }

private:
    void showBand(const ADRecord& record);
    void showLamps(const ADRecord& record);
    void showReadouts(const ADRecord& record, std::size_t first, std::size_t end);
    void setReadoutsEnabled(bool enabled);

    TemplateDialog& m_panel;
    int m_bandTextId;
    int m_ageLineId;
    QTime m_lastRecordAt; // null before the first record
    bool m_old = false;
    std::span<const StatusStep> m_order;
    AgcUpdate m_agcUpdate;
};

} // namespace pelmora
