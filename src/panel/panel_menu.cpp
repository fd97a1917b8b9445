// SPDX-License-Identifier: MIT
#include "panel_menu.h"

#include "board_panel.h"
#include "profile_files.h"
#include "register_diff_dlg.h"

#include <QAction>

#include <functional>
#include <utility>

namespace pelmora {

void installPanelMenu(BoardPanel& panel, ProfileFiles& profiles)
{
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"Save Profile...", [&] { profiles.saveBoard(panel); }},
        {"Load Profile...", [&] { profiles.loadBoard(panel); }},
        {"Register Diff...",
         [&] {
             RegisterDiffDlg diff(panel.profile(), profiles, &panel);
             (void)diff.exec(); // "Close" is its only way out
         }},
    };
    for (const auto& [text, run] : entries) {
        auto* action = new QAction(QString::fromLatin1(text), &panel);
        QObject::connect(action, &QAction::triggered, &panel, run);
        panel.addAction(action); // the panel's context menu shows them, above the zoom
    }
}

} // namespace pelmora
