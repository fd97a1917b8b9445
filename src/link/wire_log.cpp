#include "wire_log.h"

#include "hid/clock.h"
#include "text_format.h"

namespace pelmora {

std::unique_ptr<WireLog> WireLog::open(const std::string& path, const Clock& clock)
{
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::trunc);
    if (!*file)
        return nullptr;
    return std::make_unique<WireLog>(std::move(file), clock);
}

WireLog::WireLog(std::unique_ptr<std::ostream> out, const Clock& clock)
    : m_out(std::move(out)), m_clock(clock)
{
}

void WireLog::written(int device, std::span<const std::uint8_t> bytes)
{
    line(device, '>', spacedHex(bytes));
}

void WireLog::read(int device, std::span<const std::uint8_t> bytes)
{
    line(device, '<', spacedHex(bytes));
}

void WireLog::event(int device, const std::string& word)
{
    line(device, '!', word);
}

void WireLog::line(int device, char mark, const std::string& rest)
{
    // Flushed per line: the log is read while the program runs and after it crashes.
    *m_out << strprintf("%.3f #%d %c %s", m_clock.nowMs(), device, mark, rest.c_str()) << std::endl;
}

} // namespace pelmora
