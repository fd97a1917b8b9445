// SPDX-License-Identifier: MIT
#include "status_line.h"

namespace pelmora {

// Keeps a bounded list of timestamped messages and hands the latest to the callback given at
// construction. Warnings and notes share one path, which also refreshes the details window while
// it is visible.
StatusLine::StatusLine(const Clock& clock, std::int64_t clockEpochUnixMs, Shown shown)
    : m_wallTime(clock, clockEpochUnixMs), m_shown(std::move(shown))
{
}

void StatusLine::show(const std::string& text)
{
    add(text, true);
}

void StatusLine::note(const std::string& text)
{
    add(text, false);
}

void StatusLine::add(const std::string& text, bool warning)
{
    m_messages.push_back({m_wallTime.nowUnixMs(), QString::fromStdString(text), warning});
    if (m_messages.size() > kKept)
        m_messages.pop_front();
    // The pointer aims into the deque: kKept messages later its target is popped, so the callback
    // must not hold on to it.
    m_shown(&m_messages.back());
    if (m_details && m_details->isVisible())
        m_details->setMessages(m_messages);
}

void StatusLine::dismiss()
{
    m_shown(nullptr);
}

void StatusLine::showDetails(QWidget* owner)
{
    if (!m_details)
        m_details = new StatusMessagesDlg(owner);
    m_details->setMessages(m_messages);
    m_details->show();
    m_details->raise();
    m_details->activateWindow();
}

} // namespace pelmora
