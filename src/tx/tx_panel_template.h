// SPDX-License-Identifier: MIT
#pragma once

#include "panel/panel_settings.h"
#include "ui/dialog_template.h"

namespace pelmora {

// Control ids of the transmitter panel; panel_id has those both panels share.
namespace tx_id {
// The synthesizer controls the receiver panel numbers differently.
inline constexpr int kSynthFreqTrackbar = 1046;
inline constexpr int kSynthBandTrackbar = 1047;
inline constexpr int kSynthBandList = 1058;
inline constexpr int kNormal = 1055;
inline constexpr int kBandText = 1093;
// FM modulator, IF filter, IF attenuator.
inline constexpr int kFmOn = 1073;
inline constexpr int kFmOff = 1054;
inline constexpr int kIfFilterQList = 1044;
inline constexpr int kIfFilterQTrackbar = 1040;
inline constexpr int kIfAttenList = 1045;
inline constexpr int kIfAttenTrackbar = 1042;
// Status column.
inline constexpr int kPowerOn = 1142;
inline constexpr int kPowerOff = 1143;
inline constexpr int kPowerAuto = 1144;     // hidden; does nothing
inline constexpr int kAdvancedVideo = 1015; // hidden and disabled unless --engineering
inline constexpr int kStatistics = 1008;    // hidden and disabled unless --engineering
} // namespace tx_id

// How the transmitter panel differs from the receiver panel.
extern const BoardPanelTraits kTxPanelTraits;

// Dialog 108, "Tx Controls".
[[nodiscard]] DialogTemplate txPanelTemplate();

} // namespace pelmora
