// SPDX-License-Identifier: MIT
#pragma once

#include "ui/file_chooser.h"

namespace pelmora {

// first pattern and asks before replacing a file.
class QtFileChooser final : public FileChooser {
public:
    QString chooseFile(QWidget* parent, FileAction action, const QString& caption, const QString& folder,
                       const QString& filter) override;
};

} // namespace pelmora
