// SPDX-License-Identifier: MIT
#pragma once

#include "server_run.h"

namespace pelmora::cli {

// The board commands through a server (--connect): each sends one program
// message and makes of its answers the result the command has on the
// controllers, printed by the same formatter.
[[nodiscard]] CommandOutput identityThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput rowsThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput writeThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput saveThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput reloadThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput dirtyThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput autoBandThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput analogThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput statusThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput setFieldsThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput channelThroughServer(ServerRun& run);
[[nodiscard]] CommandOutput fieldsThroughServer(ServerRun& run);

} // namespace pelmora::cli
