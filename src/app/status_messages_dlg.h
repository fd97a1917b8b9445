// SPDX-License-Identifier: MIT
#pragma once

#include "ui/template_dialog.h"

#include <QString>

#include <cstdint>
#include <deque>

namespace pelmora {

// One message of the status line, with the wall-clock time it came.
struct StatusMessage {
    std::int64_t unixMs = 0;
    QString text;
    bool warning = true; // a failure; otherwise news
};

// The status line's messages in full, newest first, with their times. A
// window of its own beside the main window: nothing waits while it is open.
class StatusMessagesDlg : public TemplateDialog {
    Q_OBJECT

public:
    static constexpr int kList = 1001;

    explicit StatusMessagesDlg(QWidget* owner);

    void setMessages(const std::deque<StatusMessage>& messages);
};

} // namespace pelmora
