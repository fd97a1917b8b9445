// SPDX-License-Identifier: MIT
#pragma once

#include "files/output_file.h"
#include "telemetry/telemetry_csv.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <ostream>
#include <string>

namespace pelmora {

class MessageSink;

// Samples as CSV lines, each flushed as it is written, so a crash or a kill
// loses at most the line being written. The first failure (a full disk, a
// file that cannot be written) is reported once and the log stops; whoever
// feeds it goes on.
class TelemetryLog {
public:
    // Appends to the file, so an earlier log is never overwritten; a new or
    // empty file gets the header first, and a last line cut short is left as
    // it is, with the log going on below it. Only a regular file is written.
    // Null, with the problem reported, when the file cannot be opened.
    [[nodiscard]] static std::unique_ptr<TelemetryLog> openFile(const std::filesystem::path& path,
                                                                MessageSink& messages);

    // Writes to a stream the caller keeps (the command-line tool's output),
    // the header first if there is one. `name` says in messages where the
    // lines went.
    TelemetryLog(std::ostream& out, std::string name, MessageSink& messages,
                 const std::optional<std::string>& header);
    ~TelemetryLog();

    // The sample as a CSV line. False once the log has stopped.
    bool write(const TelemetrySample& sample);
    // A line of the caller's own form.
    bool writeLine(const std::string& line);
    [[nodiscard]] bool stopped() const { return m_stopped; }
    [[nodiscard]] const std::string& name() const { return m_name; }

private:
    TelemetryLog(std::unique_ptr<files::OutputFile> file, std::string name, MessageSink& messages,
                 bool header);

    std::unique_ptr<files::OutputFile> m_file;
    std::ostream& m_out;
    std::string m_name;
    MessageSink& m_messages;
    bool m_stopped = false;
};

} // namespace pelmora
