// SPDX-License-Identifier: MIT
#pragma once

#include "panel/panel_settings.h"
#include "ui/dialog_template.h"

namespace pelmora {

// Control ids of the receiver panel; panel_id has those both panels share.
namespace rx_id {
// The synthesizer controls the transmitter panel numbers differently.
inline constexpr int kSynthFreqTrackbar = 1073;
inline constexpr int kSynthBandTrackbar = 1071;
inline constexpr int kSynthBandList = 1055;
inline constexpr int kNormal = 1054;
inline constexpr int kBandText = 1095;
// IF stages.
inline constexpr int kIfAttenList = 1045;
inline constexpr int kIfAttenTrackbar = 1042;
inline constexpr int kIfFilterQList = 1044;
inline constexpr int kIfFilterQTrackbar = 1040;
// Baseband.
inline constexpr int kBbAttenList = 1059;
inline constexpr int kBbAttenTrackbar = 1058;
inline constexpr int kIAttenFineList = 1061;
inline constexpr int kIAttenFineTrackbar = 1060;
inline constexpr int kQAttenFineList = 1063;
inline constexpr int kQAttenFineTrackbar = 1062;
inline constexpr int kBbFilterHiList = 1065;
inline constexpr int kBbFilterHiTrackbar = 1064;
inline constexpr int kBbFilterLoList = 1067;
inline constexpr int kBbFilterLoTrackbar = 1066;
inline constexpr int kAm = 1046;
inline constexpr int kIChannel = 1047;
inline constexpr int kFm = 1048;
inline constexpr int kQChannel = 1049;
inline constexpr int kBbShort = 1068;
inline constexpr int kBbOpen = 1069;
// Status column.
inline constexpr int kRxPower = 1039;
inline constexpr int kAgc = 1214;        // hidden and disabled unless --engineering
inline constexpr int kStatistics = 1215; // hidden and disabled unless --engineering
// The video status, always hidden.
inline constexpr int kVideoHdLamp = 1136;
inline constexpr int kVideoSdLamp = 1137;
inline constexpr int kVideoLokLamp = 1139;
inline constexpr int kVideoLerLamp = 1141;
inline constexpr int kErrorCount = 1143;
} // namespace rx_id

// How the receiver panel differs from the transmitter panel.
extern const BoardPanelTraits kRxPanelTraits;

// Dialog 107, "Rx Controls".
[[nodiscard]] DialogTemplate rxPanelTemplate();

} // namespace pelmora
