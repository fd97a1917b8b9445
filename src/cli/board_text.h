#pragma once

#include "link/protocol.h"

#include <string>

namespace pelmora::cli {

// The firmware version as the panels' FW line shows it, without "FW ":
// b0.b1.(b2 << 2 | b3), then "m" when b4 is non-zero.
[[nodiscard]] std::string firmwareVersionText(const FirmwareVersionRecord& record);

// The hardware id as the panels' HW line shows it, without "HW ": bytes 3 to
// 7 of the serial-number record, upper-case hex.
[[nodiscard]] std::string hardwareIdText(const SerialNumberRecord& record);

} // namespace pelmora::cli
