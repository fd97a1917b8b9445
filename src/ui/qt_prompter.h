#pragma once

#include "ui/prompter.h"

namespace pelmora {

// Modal QMessageBox captioned with the application title. Closing a box
// without a button answers as Escape would: Ok, No or Cancel.
class QtPrompter final : public Prompter {
public:
    PromptAnswer ask(QWidget* parent, const QString& text, PromptButtons buttons) override;
};

} // namespace pelmora
