#pragma once

#include "link/board_listener.h"

#include <optional>

namespace pelmora::cli {

// Keeps the last of each result the command set hands on for one board.
struct BoardResults final : BoardListener {
    void ChipRowsRcvd(const RowImage& image) override { rows = image; }
    void DirtyRcvd(bool flag) override { dirty = flag; }
    void SerialNumberRcvd(const SerialNumberRecord& record) override { serial = record; }
    void FirmwareVersionRcvd(const FirmwareVersionRecord& record) override { firmware = record; }
    void ADValuesRcvd(const ADRecord& record) override { analog = record; }

    std::optional<RowImage> rows;
    std::optional<bool> dirty;
    std::optional<SerialNumberRecord> serial;
    std::optional<FirmwareVersionRecord> firmware;
    std::optional<ADRecord> analog;
};

} // namespace pelmora::cli
