// SPDX-License-Identifier: MIT
#pragma once

#include "ui/prompter.h"

namespace pelmora {

// A modal QMessageBox. Closing a box without a button answers as Escape
// would: Ok, No or Cancel.
class QtPrompter final : public Prompter {
public:
    using Prompter::ask;
    PromptAnswer ask(QWidget* parent, const QString& text, PromptButtons buttons,
                     const QString& caption) override;
};

} // namespace pelmora
