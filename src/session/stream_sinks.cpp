// SPDX-License-Identifier: MIT
#include "stream_sinks.h"

namespace pelmora {

void StreamMessageSink::show(const std::string& text)
{
    const std::string line = m_board.empty() ? text : m_board + ": " + text;
    m_out << m_prefix << (m_warning ? "warning: " : "") << line << '\n';
    (m_warning ? m_warnings : m_shown).push_back(line);
}

void StreamTraceSink::trace(const std::string& text)
{
    // Traces carry their own line ends, made for a debugger's output pane.
    m_out << text;
    if (!text.ends_with('\n'))
        m_out << '\n';
    m_out.flush();
}

} // namespace pelmora
