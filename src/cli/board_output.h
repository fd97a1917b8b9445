// SPDX-License-Identifier: MIT
#pragma once

#include "board_commands.h"
#include "chip/channel_plans.h"
#include "remote/remote_kit.h"

#include <cstdint>

namespace pelmora::cli {

// The boards' results as people and scripts read them: one formatter per
// command, whether the result came from the controllers or through a server.
[[nodiscard]] CommandOutput identityOutput(const remote::BoardIdentity& identity);
[[nodiscard]] CommandOutput rowsOutput(const RowImage& rows);
[[nodiscard]] CommandOutput dirtyOutput(bool dirty);
// The flag read; or, after `set`, the value set, which people see nothing of.
[[nodiscard]] CommandOutput autoBandOutput(std::uint16_t flag, bool set);
// The raw record, and the readouts the panel makes of it.
[[nodiscard]] CommandOutput analogOutput(const ADRecord& record);
[[nodiscard]] CommandOutput statusOutput(const ADRecord& record);
// The channel the boards were put on, and what that set on each.
[[nodiscard]] CommandOutput channelOutput(const CommandArgs& args, const ChannelChoice& choice);

} // namespace pelmora::cli
