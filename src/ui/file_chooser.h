// SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class QWidget;

namespace pelmora {

enum class FileAction { Open, Save };

// Every file dialog of the program goes through one of these, so tests can
// give the file a user would have chosen.
class FileChooser {
public:
    virtual ~FileChooser() = default;
    // The file chosen, starting in `folder`; empty when the user cancels.
    // Saving over an existing file has been confirmed by then.
    [[nodiscard]] virtual QString chooseFile(QWidget* parent, FileAction action, const QString& caption,
                                             const QString& folder, const QString& filter) = 0;
};

// Asks in the folder of the last file chosen under `settingsKey`, and
// remembers the folder of the file chosen now (QSettings).
[[nodiscard]] QString chooseFileInLastFolder(FileChooser& chooser, QWidget* parent, FileAction action,
                                             const QString& caption, const QString& filter,
                                             const QString& settingsKey);

} // namespace pelmora
