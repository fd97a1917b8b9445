// SPDX-License-Identifier: MIT
#include "profile_files.h"

#include "board_panel.h"
#include "link/sinks.h"
#include "ui/file_chooser.h"

#include <filesystem>

namespace pelmora {
namespace {

const QString kFilter = QStringLiteral("Pelmora profiles (*.json);;All files (*)");
const QString kFolderKey = QStringLiteral("profiles/lastFolder");

std::filesystem::path pathOf(const QString& file)
{
    return std::filesystem::path(file.toStdU16String());
}

} // namespace

void ProfileFiles::saveBoard(BoardPanel& panel)
{
    save(&panel, QStringLiteral("Save Profile"), boardProfileText(panel.profile()));
}

void ProfileFiles::loadBoard(BoardPanel& panel)
{
    if (const std::optional<Chosen> chosen =
            chooseBoardProfile(&panel, panel.chipType(), QStringLiteral("Load Profile")))
        panel.loadProfile(chosen->profile);
}

void ProfileFiles::saveKit(BoardPanel& rx, BoardPanel& tx, QWidget* parent)
{
    save(parent, QStringLiteral("Save Kit Profile"), kitProfileText({rx.profile(), tx.profile()}));
}

void ProfileFiles::loadKit(BoardPanel& rx, BoardPanel& tx, QWidget* parent)
{
    const std::optional<ChosenText> chosen = chooseAndRead(parent, QStringLiteral("Load Kit Profile"));
    if (!chosen)
        return;
    const ProfileOutcome<KitProfile> kit = parseKitProfile(chosen->text);
    if (!kit.profile)
        return refuse(kit.problem);
    rx.loadProfile(kit.profile->rx);
    tx.loadProfile(kit.profile->tx);
}

std::optional<ProfileFiles::Chosen> ProfileFiles::chooseBoardProfile(QWidget* parent, ChipType chip,
                                                                     const QString& caption)
{
    const std::optional<ChosenText> chosen = chooseAndRead(parent, caption);
    if (!chosen)
        return std::nullopt;
    const ProfileOutcome<BoardProfile> profile = parseBoardProfile(chosen->text, chip);
    if (!profile.profile) {
        refuse(profile.problem);
        return std::nullopt;
    }
    return Chosen{chosen->file, *profile.profile};
}

std::optional<ProfileFiles::ChosenText> ProfileFiles::chooseAndRead(QWidget* parent, const QString& caption)
{
    const QString file =
        chooseFileInLastFolder(m_chooser, parent, FileAction::Open, caption, kFilter, kFolderKey);
    if (file.isEmpty())
        return std::nullopt;
    const ProfileOutcome<std::string> text = readProfileFile(pathOf(file));
    if (!text.profile) {
        refuse(text.problem);
        return std::nullopt;
    }
    return ChosenText{file, *text.profile};
}

void ProfileFiles::save(QWidget* parent, const QString& caption, const std::string& text)
{
    const QString file =
        chooseFileInLastFolder(m_chooser, parent, FileAction::Save, caption, kFilter, kFolderKey);
    if (file.isEmpty())
        return;
    const std::string problem = writeProfileFile(pathOf(file), text);
    if (!problem.empty())
        m_messages.show("The profile was not saved: " + problem);
}

void ProfileFiles::refuse(const std::string& problem)
{
    m_messages.show("The profile was not loaded: " + problem);
}

} // namespace pelmora
