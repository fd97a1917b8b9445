// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/analog_readout.h"

#include <cstdint>
#include <string>
#include <vector>

namespace pelmora {

// One analog record of one board, with the wall-clock time it was read.
struct TelemetrySample {
    std::int64_t unixMs = 0;
    ChipType chip = eCT_RX;
    AnalogValues values;
};

[[nodiscard]] TelemetrySample sampleOf(std::int64_t unixMs, ChipType chip, const ADRecord& record);

// "rx" or "tx", as the command-line tool names the boards.
[[nodiscard]] const char* boardKey(ChipType chip);
// "Low", "Lock", "High", or "none" when the status lights no lamp.
[[nodiscard]] const char* lockText(const AnalogValues& values);

// The columns of a line: time, board, one per readout ("temperature_board_c",
// "power_5_v", ...), band and lock. The JSON form uses the same names.
[[nodiscard]] const std::vector<std::string>& telemetryColumns();

// The header line and one line per sample, without the line end. Readouts
// with three decimals, time in ISO 8601 UTC with milliseconds.
[[nodiscard]] std::string csvHeader();
[[nodiscard]] std::string csvLine(const TelemetrySample& sample);

} // namespace pelmora
