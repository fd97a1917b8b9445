// SPDX-License-Identifier: MIT
#include "ui/scripted_prompter.h"

#include <utility>

namespace pelmora {

PromptAnswer ScriptedPrompter::ask(QWidget*, const QString& text, PromptButtons buttons,
                                   const QString& caption)
{
    m_asked.push_back({text, buttons, caption});
    if (m_steps.empty())
        return buttons == PromptButtons::Ok ? PromptAnswer::Ok : PromptAnswer::Yes;

    // Taken off the script first: code run while open may ask again.
    Step step = std::move(m_steps.front());
    m_steps.pop_front();
    if (step.whileOpen)
        step.whileOpen();
    return step.answer;
}

void ScriptedPrompter::script(PromptAnswer answer, std::function<void()> whileOpen)
{
    m_steps.push_back({answer, std::move(whileOpen)});
}

} // namespace pelmora
