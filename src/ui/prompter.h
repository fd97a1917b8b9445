// SPDX-License-Identifier: MIT
#pragma once

#include "ui/application_title.h"

#include <QString>

class QWidget;

namespace pelmora {

enum class PromptButtons { Ok, YesNo, YesNoCancel };
enum class PromptAnswer { Ok, Yes, No, Cancel };

// Every message box of the program goes through one of these, so tests can
// script the answers. ask() may run a nested event loop before it returns:
// timers and posted events keep being delivered meanwhile.
class Prompter {
public:
    virtual ~Prompter() = default;
    // Captioned with the application's title, as nearly every box is.
    PromptAnswer ask(QWidget* parent, const QString& text, PromptButtons buttons)
    {
        return ask(parent, text, buttons, QString::fromLatin1(kApplicationTitle));
    }
    virtual PromptAnswer ask(QWidget* parent, const QString& text, PromptButtons buttons,
                             const QString& caption) = 0;
};

} // namespace pelmora
