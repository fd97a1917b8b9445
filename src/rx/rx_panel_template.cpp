// SPDX-License-Identifier: MIT
#include "rx_panel_template.h"

#include "panel/board_panel_template.h"
#include "res/resource_paths.h"

namespace pelmora {
namespace {

// Describes the receiver panel as data: the traits in which it differs from the transmitter panel,
// and the controls of its dialog. RxCtrlDlg passes both to BoardPanel when it is constructed. The
// ids from rx_id link the two, because the panel finds a control by the id the template gave it.
// The status order below is part of the traits and has static storage, so it can be referred to
// for the whole run.
constexpr StatusStep kStatusOrder[] = {StatusStep::Band, StatusStep::Lamps, StatusStep::Temperatures,
                                       StatusStep::Agc, StatusStep::Rails};

} // namespace

// The header's extern declaration makes this const object visible to other files. The ids name the
// controls that both panels have but number differently; rxPanelTemplate() passes the same ids on
// to boardPanelTemplate(), so the panel and its template cannot disagree about them. A new id
// therefore belongs in rx_id and not as a bare number here.
const BoardPanelTraits kRxPanelTraits{
    .ids = {.synthFreqTrackbar = rx_id::kSynthFreqTrackbar,
            .synthBandTrackbar = rx_id::kSynthBandTrackbar,
            .synthBandList = rx_id::kSynthBandList,
            .normalRadio = rx_id::kNormal,
            .bandText = rx_id::kBandText,
            .statistics = rx_id::kStatistics},
    .detect = kRxDetectRule,
    .synthFreqTicks = 0,
    .commitAgainAfterBand = false,
    .invalidBandMessage = "Invalid Synthesizer Band Command Encountered",
    .statusOrder = kStatusOrder,
};

// Adds the receiver's own controls to those boardPanelTemplate() builds from the shared ids. The
// synthesizer controls are thus missing from the list below, although the traits name them. The
// Statistics button is in both places: the traits carry its id and the list gives its position and
// its hidden state.
DialogTemplate rxPanelTemplate()
{
    using K = ControlKind;
    using enum ControlFlag;
    // Numbers after the text are x, y, width and height. A list and its trackbar end at the same
    // right edge: for IF Atten, 164 + 50 and 110 + 104 are both 214. Captions have id -1, as no
    // code looks them up. Lists, trackbars and lamps have an empty text, so their last entry names
    // them. GroupStart opens a new radio group: without the one on FM, the AM pair and the FM pair
    // would form a single choice of four. Hidden controls are disabled as well.
    return boardPanelTemplate(
        107, "Rx Controls", QString::fromLatin1(res::kRxChainPicture), kRxPanelTraits.ids,
        {
            // IF stages.
            {-1, K::StaticText, "IF Atten", 112, 146, 50, 8},
            {rx_id::kIfAttenList, K::DropDownList, "", 164, 143, 50, 100, {}, 0, "IF Atten"},
            {rx_id::kIfAttenTrackbar, K::Trackbar, "", 110, 157, 104, 20, {}, 0, "IF Atten"},
            {-1, K::StaticText, "IF Filter Q", 238, 146, 50, 8},
            {rx_id::kIfFilterQList, K::DropDownList, "", 290, 143, 50, 100, {}, 0, "IF Filter Q"},
            {rx_id::kIfFilterQTrackbar, K::Trackbar, "", 236, 157, 104, 20, {}, 0, "IF Filter Q"},

            // Baseband: attenuators, filters, detectors, short.
            {-1, K::StaticText, "BB Atten", 30, 318, 44, 8},
            {rx_id::kBbAttenList, K::DropDownList, "", 82, 315, 50, 100, {}, 0, "BB Atten"},
            {rx_id::kBbAttenTrackbar, K::Trackbar, "", 28, 329, 104, 18, {}, 0, "BB Atten"},
            {-1, K::StaticText, "I Atten Fine", 156, 246, 50, 8},
            {rx_id::kIAttenFineList, K::DropDownList, "", 208, 243, 50, 100, {}, 0, "I Atten Fine"},
            {rx_id::kIAttenFineTrackbar, K::Trackbar, "", 154, 257, 104, 18, {}, 0, "I Atten Fine"},
            {-1, K::StaticText, "Q Atten Fine", 156, 366, 50, 8},
            {rx_id::kQAttenFineList, K::DropDownList, "", 208, 363, 50, 100, {}, 0, "Q Atten Fine"},
            {rx_id::kQAttenFineTrackbar, K::Trackbar, "", 154, 377, 104, 18, {}, 0, "Q Atten Fine"},
            {-1, K::StaticText, "BB Filters", 282, 304, 60, 8},
            {-1, K::StaticText, "HI", 282, 318, 14, 8},
            {rx_id::kBbFilterHiList, K::DropDownList, "", 334, 315, 50, 100, {}, 0, "HI"},
            {rx_id::kBbFilterHiTrackbar, K::Trackbar, "", 280, 329, 104, 16, {}, 0, "HI"},
            {-1, K::StaticText, "LO", 282, 352, 14, 8},
            {rx_id::kBbFilterLoList, K::DropDownList, "", 334, 349, 50, 100, {}, 0, "LO"},
            {rx_id::kBbFilterLoTrackbar, K::Trackbar, "", 280, 363, 104, 16, {}, 0, "LO"},
            {rx_id::kAm, K::RadioButton, "AM", 408, 250, 56, 10, GroupStart},
            {rx_id::kIChannel, K::RadioButton, "I-Channel ", 408, 262, 56, 10},
            {rx_id::kFm, K::RadioButton, "FM", 408, 370, 56, 10, GroupStart},
            {rx_id::kQChannel, K::RadioButton, "Q-Channel", 408, 382, 56, 10},
            {-1, K::StaticText, "BB Sig Short", 474, 312, 46, 8},
            {rx_id::kBbShort, K::RadioButton, "Short", 476, 325, 40, 10, GroupStart},
            {rx_id::kBbOpen, K::RadioButton, "Open", 476, 337, 40, 10},

            // Status column: power control, and what the dialog keeps hidden.
            {rx_id::kRxPower, K::CheckBox, "Rx Power", 568, 209, 80, 10},
            {rx_id::kAgc, K::PushButton, "AGC", 560, 304, 48, 14, Hidden | Disabled},
            {rx_id::kStatistics, K::PushButton, "Statistics", 612, 304, 48, 14, Hidden | Disabled},
            {-1, K::GroupBox, "Video Status", 560, 322, 96, 62, Hidden | Disabled},
            {rx_id::kVideoHdLamp, K::Custom, "", 566, 334, 12, 11, Hidden | Disabled, 0, "HD"},
            {-1, K::StaticText, "HD", 580, 336, 20, 8, Hidden | Disabled},
            {rx_id::kVideoSdLamp, K::Custom, "", 608, 334, 12, 11, Hidden | Disabled, 0, "SD"},
            {-1, K::StaticText, "SD", 622, 336, 20, 8, Hidden | Disabled},
            {rx_id::kVideoLokLamp, K::Custom, "", 566, 348, 12, 11, Hidden | Disabled, 0, "LOK"},
            {-1, K::StaticText, "LOK", 580, 350, 20, 8, Hidden | Disabled},
            {rx_id::kVideoLerLamp, K::Custom, "", 608, 348, 12, 11, Hidden | Disabled, 0, "LER"},
            {-1, K::StaticText, "LER", 622, 350, 20, 8, Hidden | Disabled},
            {-1, K::StaticText, "Error Count", 566, 364, 50, 8, Hidden | Disabled},
            {rx_id::kErrorCount, K::StaticText, "", 620, 364, 30, 8, Hidden | Disabled},
        });
}

} // namespace pelmora
