// SPDX-License-Identifier: MIT
#include "ui/qt_file_chooser.h"

#include <QFileDialog>
#include <QRegularExpression>

namespace pelmora {

// Runs a modal Qt file dialog for opening or saving and returns the one path chosen, or an empty
// string when there is none.
QString QtFileChooser::chooseFile(QWidget* parent, FileAction action, const QString& caption,
                                  const QString& folder, const QString& filter)
{
    QFileDialog dialog(parent, caption, folder, filter);
    const bool save = action == FileAction::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving must accept a name that does not exist yet; opening must not.
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    // "Profiles (*.json)" gives "json".
    const QRegularExpressionMatch suffix = QRegularExpression(QStringLiteral("\\*\\.(\\w+)")).match(filter);
    // The suffix is added to a name typed without one. A filter such as "All files (*)" has no
    // match, so names stay as typed.
    if (suffix.hasMatch())
        dialog.setDefaultSuffix(suffix.captured(1));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

} // namespace pelmora
