#pragma once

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
    virtual PromptAnswer ask(QWidget* parent, const QString& text, PromptButtons buttons) = 0;
};

} // namespace pelmora
