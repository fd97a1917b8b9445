// SPDX-License-Identifier: MIT
#include "board_panel_template.h"

#include "board_panel.h"

namespace pelmora {

// Builds the window description that the board panels share, as one flat list of controls with
// their places in dialog units. The block diagram goes in first, then the synthesizer, the status
// column and the buttons, and last the controls the caller supplies. Ids that differ between
// boards come in through ids, the others from panel_id. BoardPanel looks its controls up by these
// same ids, so the BoardPanelIds passed here must match those in the panel's traits.
DialogTemplate boardPanelTemplate(int dialogId, const QString& caption, const QString& picture,
                                  const BoardPanelIds& ids, std::vector<ControlSpec> boardControls)
{
    using K = ControlKind;
    using enum ControlFlag;
    // The positions below have to fit in this size. The picture, for example, ends at 7 + 657 =
    // 664 across and 6 + 458 = 464 down.
    DialogTemplate dialog{dialogId, caption, 683, 481, true, true, true, {}};
    // Fixed captions and the picture have id -1, while a text that is filled in later, such as a
    // temperature, has an id of its own. Controls with an empty text carry a label as their last
    // value, such as "5 V power". GroupStart opens a radio group: the four plans form one, Normal
    // and Override the other, so choosing a plan does not clear the band mode. Edges line up by
    // arithmetic: the frequency list ends at 322 + 70 = 392, as does its trackbar at 186 + 206,
    // and the wide button's 100 units equal two buttons of 48 with a gap of 4.
    dialog.controls = {
        // First, so every control sits on top of it.
        {-1, K::Picture, picture, 7, 6, 657, 458, {}, 0, "Block diagram"},

        // The synthesizer: channel plans, frequency, band, automatic band, Sync.
        {panel_id::kPlanWiGig, K::RadioButton, "IEEE 802.11ad WiGig", 22, 28, 150, 10, GroupStart},
        {panel_id::kPlan11aj, K::RadioButton, "IEEE 802.11aj", 22, 40, 150, 10},
        {panel_id::kPlan540MHz, K::RadioButton, "540 MHz", 22, 52, 150, 10},
        {panel_id::kPlan500MHz, K::RadioButton, "500 MHz (Ext Ref 285.714 MHz)", 22, 64, 150, 10},
        {-1, K::StaticText, "TX/RX Channel", 22, 84, 70, 8},
        {panel_id::kSync, K::CheckBox, "Sync", 26, 95, 50, 10},
        {-1, K::StaticText, "Synth Freq", 186, 26, 60, 8},
        {panel_id::kSynthFreqList, K::DropDownList, "", 322, 22, 70, 100, {}, 0, "Synth Freq"},
        {ids.synthFreqTrackbar, K::Trackbar, "", 186, 37, 206, 16, {}, 0, "Synth Freq"},
        {-1, K::StaticText, "Synth Band", 186, 61, 60, 8},
        {ids.synthBandList, K::DropDownList, "", 322, 57, 70, 100, {}, 0, "Synth Band"},
        {ids.synthBandTrackbar, K::Trackbar, "", 186, 72, 206, 16, {}, 0, "Synth Band"},
        {-1, K::StaticText, "Auto", 186, 94, 24, 8, AlignCenter},
        {ids.normalRadio, K::RadioButton, "", 193, 103, 9, 10, GroupStart, 0, "Normal"},
        {-1, K::StaticText, "Override", 212, 94, 38, 8, AlignCenter},
        {panel_id::kOverride, K::RadioButton, "", 227, 103, 9, 10, {}, 0, "Override"},

        // The status column.
        {-1, K::StaticText, "Temperature", 562, 14, 92, 8},
        {-1, K::StaticText, "Board", 568, 25, 40, 8},
        {panel_id::kBoardTemperature, K::StaticText, "", 612, 25, 42, 8, AlignRight, 0, "Board temperature"},
        {-1, K::StaticText, "BGA", 568, 35, 40, 8},
        {panel_id::kBgaTemperature, K::StaticText, "", 612, 35, 42, 8, AlignRight, 0, "BGA temperature"},
        {-1, K::StaticText, "Power", 562, 51, 92, 8},
        {-1, K::StaticText, "5", 568, 62, 30, 8},
        {panel_id::kPower5V, K::StaticText, "", 612, 62, 42, 8, AlignRight, 0, "5 V power"},
        {-1, K::StaticText, "4.0", 568, 72, 30, 8},
        {panel_id::kPower4V0, K::StaticText, "", 612, 72, 42, 8, AlignRight, 0, "4.0 V power"},
        {-1, K::StaticText, "3.3", 568, 82, 30, 8},
        {panel_id::kPower3V3, K::StaticText, "", 612, 82, 42, 8, AlignRight, 0, "3.3 V power"},
        {-1, K::StaticText, "2.7", 568, 92, 30, 8},
        {panel_id::kPower2V7, K::StaticText, "", 612, 92, 42, 8, AlignRight, 0, "2.7 V power"},
        {-1, K::StaticText, "1.5", 568, 102, 30, 8},
        {panel_id::kPower1V5, K::StaticText, "", 612, 102, 42, 8, AlignRight, 0, "1.5 V power"},
        {-1, K::StaticText, "Synth Status", 562, 120, 92, 8},
        {panel_id::kSynthHighLamp, K::Custom, "", 566, 130, 12, 11, {}, 0, "High"},
        {-1, K::StaticText, "High", 582, 132, 40, 8},
        {panel_id::kSynthLockLamp, K::Custom, "", 566, 143, 12, 11, {}, 0, "Lock"},
        {-1, K::StaticText, "Lock", 582, 145, 40, 8},
        {panel_id::kSynthLowLamp, K::Custom, "", 566, 156, 12, 11, {}, 0, "Low"},
        {-1, K::StaticText, "Low", 582, 158, 40, 8},
        {-1, K::StaticText, "Band", 568, 173, 40, 8},
        {ids.bandText, K::StaticText, "", 612, 173, 42, 8, AlignRight, 0, "Band"},
        {panel_id::kReadoutAgeLine, K::StaticText, "", 562, 182, 96, 8, {}, 0, "Readouts"},
        {-1, K::StaticText, "Control", 562, 197, 92, 8},

        {panel_id::kRefresh, K::PushButton, "Refresh", 560, 250, 48, 14},
        {panel_id::kReload, K::PushButton, "ReLoad", 612, 250, 48, 14},
        {panel_id::kSave, K::PushButton, "Save", 560, 268, 48, 14},
        {panel_id::kAdvanced, K::PushButton, "Advanced", 612, 268, 48, 14},
        {panel_id::kNormalOpConstants, K::PushButton, "Set Normal Op. Constants", 560, 286, 100, 14},
        {panel_id::kHardwareLine, K::StaticText, "", 562, 422, 96, 9, {}, 0, "Hardware"},
        {panel_id::kFirmwareLine, K::StaticText, "", 562, 433, 96, 9, {}, 0, "Firmware"},
        {panel_id::kSoftwareLine, K::StaticText, "", 562, 444, 96, 9, {}, 0, "Software"},
    };
    // Appended last, so the board's own controls also lie on top of the picture, in the order
    // given. The vector was passed by value and the loop takes each entry by non-const reference,
    // so the entries are moved out, not copied.
    for (ControlSpec& entry : boardControls)
        dialog.controls.push_back(std::move(entry));
    return dialog;
}

} // namespace pelmora
