#include "board_text.h"

#include "link/text_format.h"

namespace pelmora::cli {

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

} // namespace pelmora::cli
