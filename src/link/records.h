#pragma once

#include "protocol.h"

#include <string>

namespace pelmora {

// The analog record of a ReadAD reply: big-endian pairs from byte 2 on.
[[nodiscard]] ADRecord decodeADRecord(const Report& reply);

// The serial number as text: its bytes up to the first zero, at most 8.
[[nodiscard]] std::string serialTextOf(const SerialNumberRecord& record);

} // namespace pelmora
