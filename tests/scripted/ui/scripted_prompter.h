// SPDX-License-Identifier: MIT
#pragma once

#include "ui/prompter.h"

#include <deque>
#include <functional>
#include <vector>

namespace pelmora {

struct AskedPrompt {
    QString text;
    PromptButtons buttons;
    QString caption = QString::fromLatin1(kApplicationTitle);

    bool operator==(const AskedPrompt&) const = default;
};

// Answers message boxes from a script and records what was asked. A scripted
// step may run code "while the box is open", the way a user clicks elsewhere
// during a real box's nested event loop. Without a script, boxes answer Ok
// and questions Yes.
class ScriptedPrompter final : public Prompter {
public:
    using Prompter::ask;
    PromptAnswer ask(QWidget* parent, const QString& text, PromptButtons buttons,
                     const QString& caption) override;

    // Appends the answer to the next unanswered box, and what to run before
    // that box returns.
    void script(PromptAnswer answer, std::function<void()> whileOpen = {});

    const std::vector<AskedPrompt>& asked() const { return m_asked; }
    // Scripted steps no box has used yet.
    std::size_t pending() const { return m_steps.size(); }

private:
    struct Step {
        PromptAnswer answer;
        std::function<void()> whileOpen;
    };

    std::deque<Step> m_steps;
    std::vector<AskedPrompt> m_asked;
};

} // namespace pelmora
