// SPDX-License-Identifier: MIT
#include "session_messages.h"

#include "session/session_resources.h"
#include "ui/prompter.h"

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
    session.setProblemHandler([&prompter, &err](const std::string& text) { tell(prompter, err, text); });
}

} // namespace pelmora
