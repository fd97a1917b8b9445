// SPDX-License-Identifier: MIT
#include "telemetry/telemetry_log.h"

#include "link/sinks.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <system_error>

namespace pelmora {
namespace {

// What the system said about the last failure, if it said anything.
std::string reason(int error)
{
    return error != 0 ? " (" + std::string(std::strerror(error)) + ")" : std::string();
}

bool hasContent(const std::filesystem::path& path)
{
    std::error_code error;
    return std::filesystem::is_regular_file(path, error) && std::filesystem::file_size(path, error) > 0 &&
           !error;
}

} // namespace

std::unique_ptr<TelemetryLog> TelemetryLog::openFile(const std::filesystem::path& path, MessageSink& messages)
{
    const bool header = !hasContent(path);
    errno = 0;
    auto file = std::make_unique<std::ofstream>(path, std::ios::out | std::ios::app);
    if (!*file) {
        messages.show("Telemetry log " + path.string() + ": cannot open it for writing" + reason(errno) +
                      "; not logging");
        return nullptr;
    }
    return std::unique_ptr<TelemetryLog>(new TelemetryLog(std::move(file), path.string(), messages, header));
}

TelemetryLog::TelemetryLog(std::ostream& out, std::string name, MessageSink& messages,
                           const std::optional<std::string>& header)
    : m_out(out), m_name(std::move(name)), m_messages(messages)
{
    if (header)
        writeLine(*header);
}

TelemetryLog::TelemetryLog(std::unique_ptr<std::ostream> file, std::string name, MessageSink& messages,
                           bool header)
    : m_file(std::move(file)), m_out(*m_file), m_name(std::move(name)), m_messages(messages)
{
    if (header)
        writeLine(csvHeader());
}

TelemetryLog::~TelemetryLog() = default;

bool TelemetryLog::write(const TelemetrySample& sample)
{
    return writeLine(csvLine(sample));
}

bool TelemetryLog::writeLine(const std::string& line)
{
    if (m_stopped)
        return false;
    errno = 0;
    m_out << line << '\n' << std::flush;
    if (m_out)
        return true;
    m_stopped = true;
    m_messages.show("Telemetry log " + m_name + ": writing failed" + reason(errno) + "; logging stopped");
    return false;
}

} // namespace pelmora
