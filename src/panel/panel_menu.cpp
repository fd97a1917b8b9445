// SPDX-License-Identifier: MIT
#include "panel_menu.h"

#include "board_panel.h"
#include "profile_files.h"
#include "register_diff_dlg.h"

#include <QAction>

#include <functional>
#include <utility>

namespace pelmora {
namespace {

// One diff window per panel, beside it: the program goes on while it is open.
void showRegisterDiff(BoardPanel& panel, ProfileFiles& profiles)
{
    auto* diff = panel.findChild<RegisterDiffDlg*>();
    if (!diff) {
        diff = new RegisterDiffDlg(panel.profile(), profiles, &panel);
        diff->setAttribute(Qt::WA_DeleteOnClose);
        QObject::connect(&panel, &BoardPanel::profileChanged, diff,
                         [diff, &panel] { diff->setLive(panel.profile()); });
    }
    diff->show();
    diff->raise();
    diff->activateWindow();
}

} // namespace

void installPanelMenu(BoardPanel& panel, ProfileFiles& profiles)
{
    const std::pair<const char*, std::function<void()>> entries[] = {
        {"Save Profile...", [&] { profiles.saveBoard(panel); }},
        {"Load Profile...", [&] { profiles.loadBoard(panel); }},
        {"Register Diff...", [&] { showRegisterDiff(panel, profiles); }},
    };
    for (const auto& [text, run] : entries) {
        auto* action = new QAction(QString::fromLatin1(text), &panel);
        QObject::connect(action, &QAction::triggered, &panel, run);
        panel.addAction(action); // the panel's context menu shows them, above the zoom
    }
}

} // namespace pelmora
