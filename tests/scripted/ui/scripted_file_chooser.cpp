// SPDX-License-Identifier: MIT
#include "ui/scripted_file_chooser.h"

namespace pelmora {

// Logs the request before it looks at the queue, so cancelled requests show in asked() too; files
// then leave from the front.
QString ScriptedFileChooser::chooseFile(QWidget*, FileAction action, const QString& caption,
                                        const QString& folder, const QString&)
{
    m_asked.push_back({action, caption, folder});
    if (m_files.empty())
        return {};
    QString file = m_files.front();
    m_files.pop_front();
    return file;
}

} // namespace pelmora
