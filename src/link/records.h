// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"

#include <string>

namespace pelmora {

// The analog record of a ReadAD reply: big-endian pairs from byte 2 on.
[[nodiscard]] ADRecord decodeADRecord(const Report& reply);

// The serial number as text: its bytes up to the first zero, at most 8.
[[nodiscard]] std::string serialTextOf(const SerialNumberRecord& record);

// The firmware version as b0.b1.(b2 << 2 | b3), then "m" when b4 is non-zero.
[[nodiscard]] std::string firmwareVersionText(const FirmwareVersionRecord& record);

// Bytes 3 to 7 of the serial-number record, upper-case hex: the hardware id.
[[nodiscard]] std::string hardwareIdText(const SerialNumberRecord& record);

} // namespace pelmora
