// SPDX-License-Identifier: MIT
#include "session_messages.h"

#include "session/session_resources.h"
#include "ui/prompter.h"

#include <QCoreApplication>
#include <QThread>

namespace pelmora {

namespace {

void tell(Prompter& prompter, std::ostream& err, const std::string& text)
{
    err << "pelmora: " << text << '\n';
    (void)prompter.ask(nullptr, QString::fromStdString(text), PromptButtons::Ok); // OK is the only answer
}

} // namespace

int refuseStart(Prompter& prompter, std::ostream& err, const std::string& reason, int status)
{
    tell(prompter, err, reason);
    return status;
}

void showStateProblems(SessionResources& session, Prompter& prompter, std::ostream& err)
{
    session.setProblemHandler([&prompter, &err](const std::string& text) {
        // A virtual board keeps its state as the link's worker writes to it: the box opens in the window's
        // thread.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(), [&prompter, &err, text] { tell(prompter, err, text); },
            QThread::currentThread() == QCoreApplication::instance()->thread() ? Qt::DirectConnection
                                                                               : Qt::QueuedConnection);
    });
}

} // namespace pelmora
