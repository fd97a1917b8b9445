// SPDX-License-Identifier: MIT
#include "wire_log.h"

#include "base/clock.h"
#include "base/text_format.h"

namespace pelmora {

WireLog::WireLog(std::unique_ptr<std::ostream> out, const Clock& clock)
    : m_out(std::move(out)), m_clock(clock)
{
}

void WireLog::written(const std::string& device, std::span<const std::uint8_t> bytes)
{
    line(device, '>', spacedHex(bytes));
}

void WireLog::read(const std::string& device, std::span<const std::uint8_t> bytes)
{
    line(device, '<', spacedHex(bytes));
}

void WireLog::event(const std::string& device, const std::string& word)
{
    line(device, '!', word);
}

void WireLog::line(const std::string& device, char mark, const std::string& rest)
{
    // Flushed per line: the log is read while the program runs and after it crashes.
    *m_out << strprintf("%.3f %s %c %s", m_clock.nowMs(), device.c_str(), mark, rest.c_str()) << std::endl;
}

std::string wireDeviceName(int index)
{
    return "#" + std::to_string(index);
}

} // namespace pelmora
