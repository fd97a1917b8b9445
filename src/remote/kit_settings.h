// SPDX-License-Identifier: MIT
#pragma once

#include "chip/board_channel.h"
#include "chip/channel_plans.h"
#include "chip/field_table.h"
#include "remote_kit.h"

#include <optional>
#include <string_view>

namespace pelmora::remote {

// The automatic band flag goes by name with the fields, though it travels
// by its own command.
inline constexpr std::string_view kAutoBandName = "autoBand";

// A field of the chip by name (any case); null for none.
[[nodiscard]] const NamedField* chipField(ChipType chip, std::string_view name);

// The rows and flag now on the chip.
[[nodiscard]] Result<ChipSettings> readSettings(RemoteKit& kit, ChipType chip);

// The settings a channel puts on a board, as a panel's list chooses it in
// Normal mode: its frequency code and band, automatic band on.
[[nodiscard]] ChipSettings withChannel(ChipType chip, ChipSettings settings, const Channel& channel);

// A channel label in hertz: "60.48 GHz" is 60480000000.
[[nodiscard]] double channelHz(const Channel& channel);
// The first channel of the plans, in their order, within half a megahertz of `hz`.
[[nodiscard]] std::optional<ChannelHit> channelAtHz(double hz);

} // namespace pelmora::remote
