// SPDX-License-Identifier: MIT
#pragma once

#include "chip/board_profile.h"

#include "base/sinks.h"

#include <QString>

#include <optional>

class QWidget;

namespace pelmora {

class BoardPanel;
class FileChooser;

// Where the profile menus speak: a problem through show(), a profile that
// reached its boards as news of its own.
class ProfileMessages : public MessageSink {
public:
    virtual void loaded(const std::string& text) = 0;
};

// Profiles as the panels' and the main window's menus offer them: the file
// dialogs open in the last folder used, a profile is checked whole before
// anything is sent, every problem is told in a message that names it, and a
// profile that reached the boards says so with its file's name. The host says
// where messages go; none of them waits for an answer.
class ProfileFiles {
public:
    ProfileFiles(FileChooser& chooser, ProfileMessages& messages) : m_chooser(chooser), m_messages(messages)
    {
    }

    void saveBoard(BoardPanel& panel);
    void loadBoard(BoardPanel& panel);
    // Both boards; the receiver is loaded first.
    void saveKit(BoardPanel& rx, BoardPanel& tx, QWidget* parent);
    void loadKit(BoardPanel& rx, BoardPanel& tx, QWidget* parent);

    struct Chosen {
        QString file;
        BoardProfile profile;
    };
    // A board profile the user chooses, checked; nothing when the user
    // cancels or it is refused (the user has been told why).
    [[nodiscard]] std::optional<Chosen> chooseBoardProfile(QWidget* parent, ChipType chip,
                                                           const QString& caption);

private:
    struct ChosenText {
        QString file;
        std::string text;
    };
    // The file chosen and its text; nothing when cancelled or unreadable.
    [[nodiscard]] std::optional<ChosenText> chooseAndRead(QWidget* parent, const QString& caption);
    void save(QWidget* parent, const QString& caption, const std::string& text);
    void refuse(const std::string& problem);
    // "Rx profile loaded from NAME", or the board it did not reach.
    void tell(bool took, const std::string& missed, const std::string& what, const QString& file);

    FileChooser& m_chooser;
    ProfileMessages& m_messages;
};

} // namespace pelmora
