// SPDX-License-Identifier: MIT
#include "tx_panel_template.h"

#include "panel/board_panel_template.h"
#include "res/resource_paths.h"

namespace pelmora {
namespace {

// Temperatures first, where the receiver shows band and lamps first.
constexpr StatusStep kStatusOrder[] = {StatusStep::Temperatures, StatusStep::Band, StatusStep::Lamps,
                                       StatusStep::Rails};

} // namespace

// TxCtrlDlg hands these traits to BoardPanel, and txPanelTemplate passes the same ids to the
// shared layout, so both work from one set of numbers. A const at namespace scope is local to its
// source file unless declared extern first, so this definition relies on the header's declaration.
const BoardPanelTraits kTxPanelTraits{
    .ids = {.synthFreqTrackbar = tx_id::kSynthFreqTrackbar,
            .synthBandTrackbar = tx_id::kSynthBandTrackbar,
            .synthBandList = tx_id::kSynthBandList,
            .normalRadio = tx_id::kNormal,
            .bandText = tx_id::kBandText,
            .statistics = tx_id::kStatistics},
    .detect = kTxDetectRule,
    .synthFreqTicks = 2,
    .commitAgainAfterBand = true,
    .invalidBandMessage = nullptr,
    .statusOrder = kStatusOrder,
};

DialogTemplate txPanelTemplate()
{
    using K = ControlKind;
    using enum ControlFlag;
    // Each row gives id, kind, text, then x, y, width and height in dialog units. A list's height
    // of 100 is for its open state; controlGeometry shortens the closed box. Lists and trackbars
    // have no caption, so their rows end with a label for accessibility. The IF Filter Q list ends
    // at 212 + 50 = 262 and its trackbar at 158 + 104 = 262, so moving one alone breaks the shared
    // right edge. GroupStart sits on the first radio of each set, so keep the others after it.
    return boardPanelTemplate(
        108, "Tx Controls", QString::fromLatin1(res::kTxChainPicture), kTxPanelTraits.ids,
        {
            // FM modulator, IF filter, IF attenuator.
            {tx_id::kFmOn, K::RadioButton, "FM on", 48, 242, 50, 10, GroupStart},
            {tx_id::kFmOff, K::RadioButton, "FM off", 48, 254, 50, 10},
            {-1, K::StaticText, "IF Filter Q", 160, 256, 50, 8},
            {tx_id::kIfFilterQList, K::DropDownList, "", 212, 253, 50, 100, {}, 0, "IF Filter Q"},
            {tx_id::kIfFilterQTrackbar, K::Trackbar, "", 158, 267, 104, 20, {}, 0, "IF Filter Q"},
            {-1, K::StaticText, "IF Atten", 286, 256, 50, 8},
            {tx_id::kIfAttenList, K::DropDownList, "", 338, 253, 50, 100, {}, 0, "IF Atten"},
            {tx_id::kIfAttenTrackbar, K::Trackbar, "", 284, 267, 104, 20, {}, 0, "IF Atten"},

            // Status column: power control, and what the dialog keeps hidden.
            {-1, K::GroupBox, "Tx Power", 562, 206, 94, 28},
            {tx_id::kPowerOn, K::RadioButton, "On", 570, 218, 36, 10, GroupStart},
            {tx_id::kPowerOff, K::RadioButton, "Off", 612, 218, 36, 10},
            {tx_id::kPowerAuto, K::RadioButton, "Auto", 570, 230, 36, 10, Hidden},
            {tx_id::kAdvancedVideo, K::PushButton, "Advanced:Video", 556, 304, 62, 14, Hidden | Disabled},
            {tx_id::kStatistics, K::PushButton, "Statistics", 622, 304, 44, 14, Hidden | Disabled},
        });
}

} // namespace pelmora
