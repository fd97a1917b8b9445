// SPDX-License-Identifier: MIT
#pragma once

#include "app/status_messages_dlg.h"
#include "base/sinks.h"
#include "telemetry/wall_time.h"

#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class QWidget;

namespace pelmora {

class Clock;

// Where our own failures go (the telemetry log, the remote port, profile
// files): the main window's status line, never a box. A box opened inside a
// poll tick would hold the poll off both boards for as long as it stayed open.
// The latest message is shown until another replaces it or the user dismisses
// it; the last kKept, with their times, are a click away. A failure is a
// warning; news (a profile that loaded) is a note.
class StatusLine final : public MessageSink {
public:
    static constexpr std::size_t kKept = 20;
    // Gets the latest message whenever it changes; nothing once dismissed.
    using Shown = std::function<void(const StatusMessage* latest)>;

    StatusLine(const Clock& clock, std::int64_t clockEpochUnixMs, Shown shown);

    void show(const std::string& text) override; // a warning
    void note(const std::string& text);
    void dismiss();
    // Opens the window of the kept messages over `owner`, or raises it; it does not wait.
    void showDetails(QWidget* owner);

    [[nodiscard]] const std::deque<StatusMessage>& messages() const { return m_messages; }

private:
    void add(const std::string& text, bool warning);

    WallTime m_wallTime;
    Shown m_shown;
    std::deque<StatusMessage> m_messages;
    QPointer<StatusMessagesDlg> m_details;
};

} // namespace pelmora
