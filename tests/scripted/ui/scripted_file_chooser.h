// SPDX-License-Identifier: MIT
#pragma once

#include "ui/file_chooser.h"

#include <deque>
#include <vector>

namespace pelmora {

struct AskedFile {
    FileAction action;
    QString caption;
    QString folder;

    bool operator==(const AskedFile&) const = default;
};

// Gives scripted files in order and records what was asked; with nothing
// scripted, the user cancels.
class ScriptedFileChooser final : public FileChooser {
public:
    QString chooseFile(QWidget* parent, FileAction action, const QString& caption, const QString& folder,
                       const QString& filter) override;

    void script(const QString& file) { m_files.push_back(file); }
    const std::vector<AskedFile>& asked() const { return m_asked; }

private:
    std::deque<QString> m_files;
    std::vector<AskedFile> m_asked;
};

} // namespace pelmora
