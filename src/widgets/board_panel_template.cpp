/*
 * Describes the window both board panels start from: a fixed block of shared controls in the
 * column from x = 560, followed by the caller's own controls in the order given. The result is
 * plain data returned by value, so no widget is created here.
 */
#include "board_panel_template.h"

#include "board_panel.h"

namespace pelmora {

DialogTemplate boardPanelTemplate(int dialogId, const QString& caption,
                                  std::vector<ControlSpec> boardControls)
{
    using K = ControlKind;
    DialogTemplate dialog{dialogId, caption, 683, 481, true, true, true, {}};
    dialog.controls = {
        {-1, K::StaticText, "TX/RX Channel", 560, 300, 70, 8},
        {panel_id::kSync, K::CheckBox, "Sync", 570, 312, 50, 10},
        {panel_id::kRefresh, K::PushButton, "Refresh", 560, 340, 55, 14},
        {panel_id::kReload, K::PushButton, "ReLoad", 620, 340, 55, 14},
        {panel_id::kSave, K::PushButton, "Save", 560, 360, 55, 14},
        {panel_id::kAdvanced, K::PushButton, "Advanced", 620, 360, 55, 14},
        {panel_id::kNormalOpConstants, K::PushButton, "Set Normal Op. Constants", 560, 380, 115, 14},
        {panel_id::kHardwareLine, K::StaticText, "", 560, 420, 115, 9},
        {panel_id::kFirmwareLine, K::StaticText, "", 560, 432, 115, 9},
        {panel_id::kSoftwareLine, K::StaticText, "", 560, 444, 115, 9},
    };
    // The vector was taken by value, so its entries can be moved out without touching the
    // caller's. The shared controls stay in front of them.
    for (ControlSpec& entry : boardControls)
        dialog.controls.push_back(std::move(entry));
    return dialog;
}

} // namespace pelmora
