// SPDX-License-Identifier: MIT
#include "records.h"

#include "base/text_format.h"

#include <algorithm>

namespace pelmora {

// Decodes bytes from controller replies into numbers and text; each function works from its
// argument alone and keeps no state.
ADRecord decodeADRecord(const Report& reply)
{
    ADRecord record{};
    for (std::size_t i = 0; i < record.size(); ++i)
        record[i] =
            static_cast<std::uint16_t>(reply[kReplyData + 2 * i] << 8 | reply[kReplyData + 2 * i + 1]);
    return record;
}

std::string serialTextOf(const SerialNumberRecord& record)
{
    // With no zero among the bytes, find returns the end and the whole record becomes the text.
    return {record.begin(), std::find(record.begin(), record.end(), std::uint8_t{0})};
}

// For example, the bytes 1, 2, 1, 3, 0 give "1.2.7", since 1 << 2 | 3 is 7.
std::string firmwareVersionText(const FirmwareVersionRecord& r)
{
    // The third number is b2 << 2 | b3, not a 16-bit b2:b3.
    return strprintf("%i.%i.%i%s", r[0], r[1], (r[2] << 2) | r[3], r[4] != 0 ? "m" : "");
}

std::string hardwareIdText(const SerialNumberRecord& record)
{
    std::string text;
    for (std::size_t i = 3; i < record.size(); ++i)
        text += strprintf("%02X", record[i]);
    return text;
}

} // namespace pelmora
