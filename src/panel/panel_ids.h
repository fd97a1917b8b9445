// SPDX-License-Identifier: MIT
#pragma once

#include "chip/channel_plans.h"

#include <optional>

namespace pelmora {

// Control ids both board panels share.
namespace panel_id {
inline constexpr int kSave = 1075;
inline constexpr int kReload = 1076;
inline constexpr int kRefresh = 1074;
inline constexpr int kAdvanced = 1006;
inline constexpr int kNormalOpConstants = 1007;
inline constexpr int kSync = 1224;
inline constexpr int kOverride = 1053;
inline constexpr int kSynthFreqList = 1050;
inline constexpr int kHardwareLine = 1102;
inline constexpr int kFirmwareLine = 1103;
inline constexpr int kSoftwareLine = 1290;
inline constexpr int kReadoutAgeLine = 1300;
// The channel plan radios.
inline constexpr int kPlanWiGig = 1280;
inline constexpr int kPlan11aj = 1281;
inline constexpr int kPlan540MHz = 1282;
inline constexpr int kPlan500MHz = 1283;
// The status column's readouts and "Synth Status" lamps.
inline constexpr int kBoardTemperature = 1091;
inline constexpr int kBgaTemperature = 1092;
inline constexpr int kPower5V = 1088;
inline constexpr int kPower4V0 = 1089;
inline constexpr int kPower3V3 = 1051;
inline constexpr int kPower2V7 = 1052;
inline constexpr int kPower1V5 = 1090;
inline constexpr int kSynthHighLamp = 1217;
inline constexpr int kSynthLockLamp = 1218;
inline constexpr int kSynthLowLamp = 1219;
// Commands that no control carries.
inline constexpr int kSaveCommand = 1070;
inline constexpr int kReadChipRowsCommand = 1071;
inline constexpr int kRefreshCommand = 32839;
} // namespace panel_id

// The radio that stands for a plan, and the plan a radio stands for.
[[nodiscard]] int planRadio(PlanId planId);
[[nodiscard]] std::optional<PlanId> planOfRadio(int id);

} // namespace pelmora
