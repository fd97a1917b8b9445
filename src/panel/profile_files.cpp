// SPDX-License-Identifier: MIT
#include "profile_files.h"

#include "base/sinks.h"
#include "board_panel.h"
#include "ui/file_chooser.h"

#include <filesystem>
#include <memory>

namespace pelmora {
namespace {

// Moves profiles between files the user picks and the panels, for one board or for both as a kit.
// Loading goes from chooseAndRead to a parse, and only a profile that parsed is handed to a panel,
// so a refused file reaches no board. The panels answer through callbacks with whether the profile
// took, and tell turns that answer into the closing message. A cancelled dialog ends the operation
// without a message.
const QString kFilter = QStringLiteral("Pelmora profiles (*.json);;All files (*)");
// Open and Save, for one board or a kit, share this key and so share one remembered folder.
const QString kFolderKey = QStringLiteral("profiles/lastFolder");

std::filesystem::path pathOf(const QString& file)
{
    // Passes UTF-16 so that the path converts the name itself; a narrow string would be read in
    // the platform's own narrow encoding.
    return std::filesystem::path(file.toStdU16String());
}

std::string boardOf(const BoardPanel& panel)
{
    return panel.chipType() == eCT_RX ? "Rx" : "Tx";
}

// The name a user gave the file, without the folder the dialog remembers.
std::string nameOf(const QString& file)
{
    return pathOf(file).filename().string();
}

} // namespace

void ProfileFiles::saveBoard(BoardPanel& panel)
{
    // The profile's text is made before the dialog opens, so the file holds the settings as they
    // were when the command was chosen.
    save(&panel, QStringLiteral("Save Profile"), boardProfileText(panel.profile()));
}

void ProfileFiles::loadBoard(BoardPanel& panel)
{
    // The callback holds copies of the board's name and the file, so both are still there if it
    // runs after this function has returned.
    if (const std::optional<Chosen> chosen =
            chooseBoardProfile(&panel, panel.chipType(), QStringLiteral("Load Profile")))
        panel.loadProfile(chosen->profile, [this, what = boardOf(panel), file = chosen->file](bool took) {
            tell(took, {}, what, file);
        });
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
    const Result<KitProfile> kit = parseKitProfile(chosen->text);
    if (!kit.value)
        return refuse(kit.error);
    // The receiver's outcome comes first: checks are told in order.
    auto rxTook = std::make_shared<bool>(false);
    // The outcome is shared by both callbacks and starts as false, so a receiver that has not
    // answered counts as missed.
    rx.loadProfile(kit.value->rx, [rxTook](bool took) { *rxTook = took; });
    tx.loadProfile(kit.value->tx, [this, rxTook, file = chosen->file](bool txTook) {
        // Receiver true and transmitter false names "Tx", the reverse names "Rx", and two failures
        // name "either board". With both true the name is not used.
        tell(*rxTook && txTook, !*rxTook && !txTook ? "either board" : *rxTook ? "Tx" : "Rx", "Kit", file);
    });
}

// The failure itself has been reported where it happened; this says what
// became of the file.
void ProfileFiles::tell(bool took, const std::string& missed, const std::string& what, const QString& file)
{
    if (took)
        m_messages.loaded(what + " profile loaded from " + nameOf(file));
    else
        m_messages.show(what + " profile from " + nameOf(file) + " did not reach " +
                        (missed.empty() ? "the board" : missed) + ".");
}

std::optional<ProfileFiles::Chosen> ProfileFiles::chooseBoardProfile(QWidget* parent, ChipType chip,
                                                                     const QString& caption)
{
    const std::optional<ChosenText> chosen = chooseAndRead(parent, caption);
    if (!chosen)
        return std::nullopt;
    const Result<BoardProfile> profile = parseBoardProfile(chosen->text, chip);
    if (!profile.value) {
        refuse(profile.error);
        return std::nullopt;
    }
    return Chosen{chosen->file, *profile.value};
}

std::optional<ProfileFiles::ChosenText> ProfileFiles::chooseAndRead(QWidget* parent, const QString& caption)
{
    const QString file =
        chooseFileInLastFolder(m_chooser, parent, FileAction::Open, caption, kFilter, kFolderKey);
    if (file.isEmpty())
        return std::nullopt;
    const Result<std::string> text = readProfileFile(pathOf(file));
    if (!text.value) {
        refuse(text.error);
        return std::nullopt;
    }
    return ChosenText{file, *text.value};
}

void ProfileFiles::save(QWidget* parent, const QString& caption, const std::string& text)
{
    const QString file =
        chooseFileInLastFolder(m_chooser, parent, FileAction::Save, caption, kFilter, kFolderKey);
    if (file.isEmpty())
        return;
    // Only a failed write is told; a successful save shows nothing here.
    if (const Result<Done> written = writeProfileFile(pathOf(file), text); !written.value)
        m_messages.show("The profile was not saved: " + written.error);
}

void ProfileFiles::refuse(const std::string& problem)
{
    m_messages.show("The profile was not loaded: " + problem);
}

} // namespace pelmora
