// SPDX-License-Identifier: MIT
#include "status_messages_dlg.h"

#include <QDateTime>
#include <QListWidget>
#include <QStyle>

namespace pelmora {
namespace {

// Lays out the message window from a template and fills its one custom control, the list. The
// constructor hands createList over to build that control, and setMessages later finds it by the
// same id. Each call rebuilds the whole list, so it can be repeated while the window is open.
DialogTemplate messagesTemplate()
{
    using K = ControlKind;
    ControlSpec list{StatusMessagesDlg::kList, K::Custom, "", 7, 7, 246, 118};
    list.label = QStringLiteral("Messages");
    return {0,
            "Pelmora Messages",
            260,
            146,
            false,
            true,
            true,
            {
                list,
                {TemplateDialog::kCommandOk, K::DefaultPushButton, "Close", 203, 129, 50, 14},
            },
            "messages"};
}

QWidget* createList(const ControlSpec& entry, QWidget* parent)
{
    if (entry.id != StatusMessagesDlg::kList)
        return nullptr;
    auto* list = new QListWidget(parent);
    list->setWordWrap(true); // a long message is read whole, not cut at the list's edge
    list->setTextElideMode(Qt::ElideNone);
    return list;
}

} // namespace

StatusMessagesDlg::StatusMessagesDlg(QWidget* owner) : TemplateDialog(messagesTemplate(), owner, createList)
{
}

void StatusMessagesDlg::setMessages(const std::deque<StatusMessage>& messages)
{
    auto* list = control<QListWidget>(kList);
    // This deletes the old items, so a row the user had selected is lost and the selection goes
    // back to the top.
    list->clear();
    const QIcon warning = style()->standardIcon(QStyle::SP_MessageBoxWarning);
    // StatusLine appends at the back, so the walk runs in reverse to put the newest in row 0.
    for (auto message = messages.rbegin(); message != messages.rend(); ++message)
        list->addItem(new QListWidgetItem(
            message->warning ? warning : QIcon(),
            QDateTime::fromMSecsSinceEpoch(message->unixMs).toString(QStringLiteral("HH:mm:ss")) +
                QStringLiteral("  ") + message->text));
    list->setCurrentRow(0); // where a screen reader starts: the latest
}

} // namespace pelmora
