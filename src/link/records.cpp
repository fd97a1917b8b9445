#include "records.h"

#include <algorithm>

namespace pelmora {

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
    return {record.begin(), std::find(record.begin(), record.end(), std::uint8_t{0})};
}

} // namespace pelmora
