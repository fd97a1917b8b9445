// SPDX-License-Identifier: MIT
#include "kit_profile_menu.h"

#include "panel/board_panel.h"
#include "panel/profile_files.h"

#include <QAction>
#include <QMenu>

namespace pelmora {

// Builds the two kit profile actions once, with the window as their owner, and lends the same pair
// to each menu passed to addTo() while both boards are present.
KitProfileMenu::KitProfileMenu(BoardPanel& rx, BoardPanel& tx, ProfileFiles& profiles, QWidget* window)
{
    auto* save = new QAction(QStringLiteral("Save Kit Profile..."), window);
    QObject::connect(save, &QAction::triggered, window,
                     [&rx, &tx, &profiles, window] { profiles.saveKit(rx, tx, window); });
    auto* load = new QAction(QStringLiteral("Load Kit Profile..."), window);
    QObject::connect(load, &QAction::triggered, window,
                     [&rx, &tx, &profiles, window] { profiles.loadKit(rx, tx, window); });
    m_actions = {save, load};
}

void KitProfileMenu::addTo(QMenu& menu, bool bothBoardsPresent) const
{
    // The menu does not take ownership, so a short-lived one can be destroyed and the actions used
    // again.
    if (bothBoardsPresent)
        menu.addActions(m_actions);
}

} // namespace pelmora
