// SPDX-License-Identifier: MIT
#include "remote_connection.h"

#include "scpi_client.h"

namespace pelmora::remote {

// ScpiClient hands over a reply without its line end, so the wrapper adds the newline here, before
// the bytes reach `send`.
RemoteConnection::RemoteConnection(RemoteKit& kit, const EngineInfo& info, Send send, InputLimits limits)
    : m_limits(limits),
      m_client(std::make_unique<ScpiClient>(
          kit, info, [send = std::move(send)](std::string line) { send(std::move(line) + "\n"); }))
{
    // Lines held back during a waiting command are taken up again from here; without it they would
    // lie until more bytes arrived.
    m_client->setIdleHandler([this] { pump(); });
}

RemoteConnection::~RemoteConnection() = default;

void RemoteConnection::received(std::string_view bytes)
{
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        const std::string_view piece = bytes.substr(0, end);
        if (!m_discarding) {
            // Tested before appending, so m_partial stays within lineBytes. A carriage return
            // counts too, as it comes off only at the newline.
            if (m_partial.size() + piece.size() > m_limits.lineBytes) {
                m_discarding = true;
                m_partial.clear();
                m_client->report(
                    {ScpiError::InputBufferOverrun,
                     "a line over " + std::to_string(m_limits.lineBytes) + " bytes was dropped"});
            } else
                m_partial += piece;
        }
        // No newline yet: m_partial and m_discarding carry the unfinished line over to the next
        // call.
        if (end == std::string_view::npos)
            break;
        bytes.remove_prefix(end + 1);
        if (!m_discarding) {
            if (m_partial.ends_with('\r'))
                m_partial.pop_back();
            m_lines.push_back(std::move(m_partial));
        }
        // A moved-from string has no specified content, so it is emptied before the next line.
        m_partial.clear();
        m_discarding = false;
    }
    pump();
}

bool RemoteConnection::saturated() const
{
    return m_lines.size() >= m_limits.queuedLines;
}

void RemoteConnection::pump()
{
    while (!m_lines.empty() && !m_client->busy()) {
        // Taken off the queue first; the local string keeps the text alive while execute() reads
        // it through a view.
        const std::string line = std::move(m_lines.front());
        m_lines.pop_front();
        m_client->execute(line);
    }
}

} // namespace pelmora::remote
