// SPDX-License-Identifier: MIT
#pragma once

#include "link/pelmora_client.h"

#include <functional>
#include <optional>

namespace pelmora {

class BoardPanel;
class Clock;

// What takes every analog record the poll reads, besides the panels.
class RecordObserver {
public:
    virtual ~RecordObserver() = default;
    virtual void recordRcvd(ChipType chip, const ADRecord& record) = 0;
};

// Hands one board's command results to its panel; a lost controller closes
// the panel's window and every window opened from it. Tells the panel when
// its readouts have gone old: no valid analog record for a second, whatever
// the reason, or the board lost; and tells whoever listens that the board
// has gone quiet, and when it answers again.
class PanelRoute final : public CPelmoraClient {
public:
    static constexpr double kRecordsOldAfterMs = 1000;
    using QuietHandler = std::function<void(bool quiet)>;
    // Each read of the chip's rows or band flag, whoever asked for it.
    using ReadBackObserver =
        std::function<void(std::optional<SendImage> rows, std::optional<std::uint8_t> autoBand)>;

    // Readouts count as fresh from now.
    PanelRoute(BoardPanel& panel, const Clock& clock);

    // On every poll tick, whether or not the poll ran.
    void checkRecordAge();
    // The board is back: it has a second to answer before it counts as quiet
    // again. Its readouts stay old until its next record.
    void boardAttached();
    void setQuietHandler(QuietHandler handler) { m_quietHandler = std::move(handler); }

    // A window that gets the board's analog records as well; null for none.
    void setMonitor(CPelmoraClient* monitor) { m_monitor = monitor; }
    // Gets every analog record of the board after the panel; null for none.
    void setRecordObserver(RecordObserver* observer) { m_records = observer; }
    // Gets what every read of the chip finds, before the panel.
    void setReadBackObserver(ReadBackObserver observer) { m_readBack = std::move(observer); }

    void ChipRowsRcvd(const RowImage& rows) override;
    void AutoBandRcvd(std::uint16_t flag) override;
    void DirtyRcvd(bool dirty) override;
    void SerialNumberRcvd(const SerialNumberRecord& record) override;
    void FirmwareVersionRcvd(const FirmwareVersionRecord& record) override;
    void ADValuesRcvd(const ADRecord& record) override;
    void ConnectionLost() override;

private:
    void setQuiet(bool quiet);

    BoardPanel& m_panel;
    const Clock& m_clock;
    double m_lastRecordMs;
    bool m_quiet = false;
    QuietHandler m_quietHandler;
    CPelmoraClient* m_monitor = nullptr;
    RecordObserver* m_records = nullptr;
    ReadBackObserver m_readBack;
};

} // namespace pelmora
