// SPDX-License-Identifier: MIT
#include "ui/file_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

namespace pelmora {

// Runs a file chooser from a remembered folder: the start folder is read from the settings, and
// the folder of the file chosen is written back under the same key.
QString chooseFileInLastFolder(FileChooser& chooser, QWidget* parent, FileAction action,
                               const QString& caption, const QString& filter, const QString& settingsKey)
{
    QSettings settings(QStringLiteral("pelmora"),
                       QStringLiteral("pelmora")); // ~/.config/pelmora/pelmora.conf
    const QString folder = settings.value(settingsKey, QDir::homePath()).toString();
    const QString file = chooser.chooseFile(parent, action, caption, folder, filter);
    // A cancelled choice leaves the remembered folder as it was.
    if (!file.isEmpty())
        settings.setValue(settingsKey, QFileInfo(file).absolutePath());
    return file;
}

} // namespace pelmora
