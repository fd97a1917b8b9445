// SPDX-License-Identifier: MIT
#pragma once

#include "base/protocol.h"
#include "chip/channel_plans.h"

#include <optional>
#include <span>
#include <string>

namespace pelmora {

// The plan channel the rows are on, found as the board's panel finds it
// after a read-back.
[[nodiscard]] std::optional<ChannelHit> channelOf(ChipType chip, std::span<const std::uint8_t> rows);

// What a panel showing plan `planId` calls the channel its chip's rows 0 ..
// 14 are on: that plan's channel with the rows' frequency code; else the
// channel a read-back would show; else "code 25". Plans share codes, so two
// boards on one plan and code get the same name whatever their bands.
[[nodiscard]] std::string channelName(ChipType chip, std::span<const std::uint8_t> rows, PlanId planId);

} // namespace pelmora
