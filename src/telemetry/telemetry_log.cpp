// SPDX-License-Identifier: MIT
#include "telemetry/telemetry_log.h"

#include "base/sinks.h"

#include "files/file_words.h"

#include <cerrno>

namespace pelmora {
namespace {

// What the system said about the last failure, if it said anything.
std::string reason(const std::string& text)
{
    // A text of "disk full" gives " (disk full)", so the message reads "writing failed (disk
    // full); logging stopped".
    return text.empty() ? std::string() : " (" + text + ")";
}

} // namespace

std::unique_ptr<TelemetryLog> TelemetryLog::openFile(const std::filesystem::path& path, MessageSink& messages)
{
    Result<std::unique_ptr<files::OutputFile>> opened =
        files::OutputFile::open(path, files::Existing::Append);
    if (!opened.value) {
        messages.show("Telemetry log " + path.string() + ": cannot open it for writing" +
                      reason(opened.error) + "; not logging");
        return nullptr;
    }
    std::unique_ptr<files::OutputFile> file = std::move(*opened.value);
    const bool header = !file->hadContent();
    // What a full disk or a stopped machine cut short stays as it is; the log goes on below it.
    if (file->endsMidLine())
        *file << '\n';
    // std::make_unique cannot reach the private constructor, hence the plain new.
    return std::unique_ptr<TelemetryLog>(new TelemetryLog(std::move(file), path.string(), messages, header));
}

TelemetryLog::TelemetryLog(std::ostream& out, std::string name, MessageSink& messages,
                           const std::optional<std::string>& header)
    : m_out(out), m_name(std::move(name)), m_messages(messages)
{
    // The header goes through writeLine, so a failure here already stops the log before its first
    // sample.
    if (header)
        writeLine(*header);
}

// Members are set up in the order the class declares them, so m_file must stay declared before
// m_out, which binds to what it points at.
TelemetryLog::TelemetryLog(std::unique_ptr<files::OutputFile> file, std::string name, MessageSink& messages,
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
    // A stream that succeeds need not reset errno, and a value left by an earlier call would be
    // reported as the reason.
    errno = 0;
    // Without the flush, a failure could stay in the buffer and show up only at some later line.
    m_out << line << '\n' << std::flush;
    if (m_out)
        return true;
    // Kept at once, since the calls below may change errno.
    const int streamErrno = errno;
    // Set before the message is shown, so a call that comes back here meanwhile returns false
    // instead of reporting again.
    m_stopped = true;
    const std::string why = m_file             ? m_file->failure()
                            : streamErrno != 0 ? files::reasonText(streamErrno)
                                               : "";
    m_messages.show("Telemetry log " + m_name + ": writing failed" + reason(why) + "; logging stopped");
    return false;
}

} // namespace pelmora
