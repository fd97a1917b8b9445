// SPDX-License-Identifier: MIT
#pragma once

#include <QList>

class QAction;
class QMenu;
class QWidget;

namespace pelmora {

class BoardPanel;
class ProfileFiles;

// The main window's "Save Kit Profile..." and "Load Kit Profile...", for
// both boards at once; offered only while both are present.
class KitProfileMenu {
public:
    KitProfileMenu(BoardPanel& rx, BoardPanel& tx, ProfileFiles& profiles, QWidget* window);

    void addTo(QMenu& menu, bool bothBoardsPresent) const;

private:
    QList<QAction*> m_actions;
};

} // namespace pelmora
