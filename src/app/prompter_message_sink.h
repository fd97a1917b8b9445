// SPDX-License-Identifier: MIT
#pragma once

#include "base/sinks.h"
#include "ui/prompter.h"

#include <QPointer>
#include <QWidget>

namespace pelmora {

// The link's failures as modal OK boxes over the main window.
class PrompterMessageSink final : public MessageSink {
public:
    PrompterMessageSink(Prompter& prompter, QWidget* parent) : m_prompter(prompter), m_parent(parent) {}
    void show(const std::string& text) override
    {
        (void)m_prompter.ask(m_parent, QString::fromStdString(text),
                             PromptButtons::Ok); // OK is the only answer
    }

private:
    Prompter& m_prompter;
    QPointer<QWidget> m_parent;
};

} // namespace pelmora
