// SPDX-License-Identifier: MIT
#include "rx_panel_template.h"

#include "panel/board_panel_template.h"
#include "res/resource_paths.h"
#include "rx/rx_ctrl_dlg.h"

namespace pelmora {
namespace {

constexpr StatusStep kStatusOrder[] = {StatusStep::Band, StatusStep::Lamps, StatusStep::Temperatures,
                                       StatusStep::Agc, StatusStep::Rails};

} // namespace

const BoardPanelTraits kRxPanelTraits{
    {1073, 1071, 1055, 1054, 1095, 1215},
    kRxDetectRule,
    0,
    false,
    "Invalid Synthesizer Band Command Encountered",
    kStatusOrder,
    &RxCtrlDlg::s_rxSyncArmed,
};

DialogTemplate rxPanelTemplate()
{
    using K = ControlKind;
    using enum ControlFlag;
    return boardPanelTemplate(107, "Rx Controls", QString::fromLatin1(res::kRxChainPicture),
                              kRxPanelTraits.ids,
                              {
                                  // IF stages.
                                  {-1, K::StaticText, "IF Atten", 112, 146, 50, 8},
                                  {1045, K::DropDownList, "", 164, 143, 50, 100, {}, 0, "IF Atten"},
                                  {1042, K::Trackbar, "", 110, 157, 104, 20, {}, 0, "IF Atten"},
                                  {-1, K::StaticText, "IF Filter Q", 238, 146, 50, 8},
                                  {1044, K::DropDownList, "", 290, 143, 50, 100, {}, 0, "IF Filter Q"},
                                  {1040, K::Trackbar, "", 236, 157, 104, 20, {}, 0, "IF Filter Q"},

                                  // Baseband: attenuators, filters, detectors, short.
                                  {-1, K::StaticText, "BB Atten", 30, 318, 44, 8},
                                  {1059, K::DropDownList, "", 82, 315, 50, 100, {}, 0, "BB Atten"},
                                  {1058, K::Trackbar, "", 28, 329, 104, 18, {}, 0, "BB Atten"},
                                  {-1, K::StaticText, "I Atten Fine", 156, 246, 50, 8},
                                  {1061, K::DropDownList, "", 208, 243, 50, 100, {}, 0, "I Atten Fine"},
                                  {1060, K::Trackbar, "", 154, 257, 104, 18, {}, 0, "I Atten Fine"},
                                  {-1, K::StaticText, "Q Atten Fine", 156, 366, 50, 8},
                                  {1063, K::DropDownList, "", 208, 363, 50, 100, {}, 0, "Q Atten Fine"},
                                  {1062, K::Trackbar, "", 154, 377, 104, 18, {}, 0, "Q Atten Fine"},
                                  {-1, K::StaticText, "BB Filters", 282, 304, 60, 8},
                                  {-1, K::StaticText, "HI", 282, 318, 14, 8},
                                  {1065, K::DropDownList, "", 334, 315, 50, 100, {}, 0, "HI"},
                                  {1064, K::Trackbar, "", 280, 329, 104, 16, {}, 0, "HI"},
                                  {-1, K::StaticText, "LO", 282, 352, 14, 8},
                                  {1067, K::DropDownList, "", 334, 349, 50, 100, {}, 0, "LO"},
                                  {1066, K::Trackbar, "", 280, 363, 104, 16, {}, 0, "LO"},
                                  {1046, K::RadioButton, "AM", 408, 250, 56, 10, GroupStart},
                                  {1047, K::RadioButton, "I-Channel ", 408, 262, 56, 10},
                                  {1048, K::RadioButton, "FM", 408, 370, 56, 10, GroupStart},
                                  {1049, K::RadioButton, "Q-Channel", 408, 382, 56, 10},
                                  {-1, K::StaticText, "BB Sig Short", 474, 312, 46, 8},
                                  {1068, K::RadioButton, "Short", 476, 325, 40, 10, GroupStart},
                                  {1069, K::RadioButton, "Open", 476, 337, 40, 10},

                                  // Status column: power control, and what the dialog keeps hidden.
                                  {RxCtrlDlg::kRxPower, K::CheckBox, "Rx Power", 568, 209, 80, 10},
                                  {1214, K::PushButton, "AGC", 560, 304, 48, 14, Hidden | Disabled},
                                  {1215, K::PushButton, "Statistics", 612, 304, 48, 14, Hidden | Disabled},
                                  {-1, K::GroupBox, "Video Status", 560, 322, 96, 62, Hidden | Disabled},
                                  {1136, K::Custom, "", 566, 334, 12, 11, Hidden | Disabled, 0, "HD"},
                                  {-1, K::StaticText, "HD", 580, 336, 20, 8, Hidden | Disabled},
                                  {1137, K::Custom, "", 608, 334, 12, 11, Hidden | Disabled, 0, "SD"},
                                  {-1, K::StaticText, "SD", 622, 336, 20, 8, Hidden | Disabled},
                                  {1139, K::Custom, "", 566, 348, 12, 11, Hidden | Disabled, 0, "LOK"},
                                  {-1, K::StaticText, "LOK", 580, 350, 20, 8, Hidden | Disabled},
                                  {1141, K::Custom, "", 608, 348, 12, 11, Hidden | Disabled, 0, "LER"},
                                  {-1, K::StaticText, "LER", 622, 350, 20, 8, Hidden | Disabled},
                                  {-1, K::StaticText, "Error Count", 566, 364, 50, 8, Hidden | Disabled},
                                  {1143, K::StaticText, "", 620, 364, 30, 8, Hidden | Disabled},
                              });
}

} // namespace pelmora
